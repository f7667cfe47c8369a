#pragma once

#include <QString>

// The chat's emoji pictures, named by a class and a code. Class 1 holds 41 still pictures,
// class 2 32 animated ones; class 0 or code 0 means no emoji. Each class has a row of
// pictures indexed by the code, whose entry 0 repeats entry 1 and is never chosen.
//
// The picker shows class 2 by still thumbnails; the chat shows it animated. Class 1 is the
// same picture in both.
namespace emoji_table {

constexpr int kStillCount = 41;
constexpr int kAnimatedCount = 32;

// The number of entries of the class's row (codes 0 to length − 1); 0 for a class without
// a row (negative or above 2).
int rowLength(int emoClass);

// The asset path ("assets/images/…") the picker shows for [class][code]; empty when the
// table has no such entry (a class without a row, a negative code or one beyond its row).
QString pickerPath(int emoClass, int emoCode);
// The same for what the chat shows.
QString displayPath(int emoClass, int emoCode);

} // namespace emoji_table
