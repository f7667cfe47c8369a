#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testing_support {

// A home folder of this process's own, in a new temporary folder that goes with it: HOME and
// the XDG cache, data, config and state folders point into it (and the runtime folder, when
// there is no session's), so that what the process and the processes it starts keep under
// the user's folders (the image cache, the preferences, the Documents and Downloads folders)
// never reaches the developer's home. Made before Qt reads a standard path (before the
// application object), kept for the whole run.
class OwnHome
{
public:
    OwnHome();
    OwnHome(const OwnHome &) = delete;
    OwnHome &operator=(const OwnHome &) = delete;

    // The folder, empty when it could not be made (the process then keeps the home it had).
    QString path() const;

private:
    QTemporaryDir m_dir;
};

} // namespace testing_support
