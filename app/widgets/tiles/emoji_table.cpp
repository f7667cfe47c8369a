/*
 * Turns an emoji's class and code into the asset path of its picture by building the path from the
 * code, with one bounds check shared by the picker's and the chat's lookups.
 */
#include "app/widgets/tiles/emoji_table.h"

namespace emoji_table {

namespace {

enum class Row {
    still,
    thumbnail,
    animated
};

QString entry(Row row, int code)
{
    // Entry 0 stands for no emoji and repeats the first picture.
    const int picture = code == 0 ? 1 : code;
    switch (row) {
    case Row::still:
        return QStringLiteral("assets/images/lumy/%1.png").arg(picture);
    case Row::thumbnail:
        return QStringLiteral("assets/images/lumy_move/%1.png").arg(picture);
    case Row::animated:
        return QStringLiteral("assets/images/lumy_move_gif/%1.gif").arg(picture);
    }
    return {};
}

// Class 2 alone uses animatedRow, so the two callers differ just there. Code 41 passes for class
// 1, whose length is 42, but fails for class 2, whose length is 33.
QString lookUp(int emoClass, int emoCode, Row animatedRow)
{
    if (emoCode < 0 || emoCode >= rowLength(emoClass))
        return {};
    return entry(emoClass == 2 ? animatedRow : Row::still, emoCode);
}

} // namespace

int rowLength(int emoClass)
{
    switch (emoClass) {
    case 0:
    case 1:
        return kStillCount + 1;
    case 2:
        return kAnimatedCount + 1;
    default:
        return 0;
    }
}

QString pickerPath(int emoClass, int emoCode)
{
    return lookUp(emoClass, emoCode, Row::thumbnail);
}

QString displayPath(int emoClass, int emoCode)
{
    return lookUp(emoClass, emoCode, Row::animated);
}

} // namespace emoji_table
