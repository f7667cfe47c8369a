#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace gallery {

// What a picture is meant to show.
enum class Shows {
    loaded,      // its screen with everything it loads: taken once the window has settled, and
                 // the kit's error in it fails the picture
    error,       // the kit's error on purpose: taken once the window has settled
    placeholder, // a picture's placeholder on purpose (its data names no picture): taken once the
                 // window has settled; the kit's error fails it, and so does showing no placeholder
    loading,     // a loading state on purpose: taken at once
    moment,      // a moment that virtual time was moved to (a transition half way): taken at once
};

// Saves what shown draws as the picture at path, once it shows what meant says (see
// gallery_settle.h for what a settled window is), then checks that a listener can reach every
// control it shows. A picture that did not settle in time, showed the kit's error unasked or
// has a control out of reach gives a finding (with the picture's name) for the run's verdict.
void savePicture(QWidget *shown, const QString &path, Shows meant = Shows::loaded);

// Called, when set, with each picture's window once the picture is saved and checked: a run
// that acts on every screen the gallery builds (the double-click sweep).
void setAfterPicture(std::function<void(QWidget *shown, const QString &picture)> after);

// The findings of every picture saved so far about controls out of reach, one line each.
QStringList unreachableFindings();
// The faults of layout every picture saved so far shows (see gallery_layout_checks.h), one
// line each.
QStringList layoutFindings();
// The findings of every picture saved so far about the state it shows, one line each.
QStringList unsettledFindings();
// The file names of the pictures saved so far, in the order they were saved.
QStringList savedPictures();

} // namespace gallery
