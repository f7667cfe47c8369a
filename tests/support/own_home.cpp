#include "tests/support/own_home.h"

#include <QDir>
#include <QFile>

namespace testing_support {

OwnHome::OwnHome()
    : m_dir(QDir::tempPath() + QStringLiteral("/dod-test-home-XXXXXX"))
{
    if (!m_dir.isValid())
        return;
    const QDir home(m_dir.path());
    qputenv("HOME", QFile::encodeName(home.path()));
    const struct
    {
        const char *variable;
        const char *folder;
    } folders[] = {
        {"XDG_CACHE_HOME", ".cache"},
        {"XDG_DATA_HOME", ".local/share"},
        {"XDG_CONFIG_HOME", ".config"},
        {"XDG_STATE_HOME", ".local/state"},
    };
    for (const auto &folder : folders) {
        const QString path = home.filePath(QString::fromLatin1(folder.folder));
        home.mkpath(path);
        qputenv(folder.variable, QFile::encodeName(path));
    }
    // Without a session's runtime folder Qt would make one of a fixed name in the shared
    // temporary folder and leave it there: one of the user's own, in this home.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = home.filePath(QStringLiteral(".runtime"));
        if (home.mkpath(runtime) && QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    }
}

QString OwnHome::path() const
{
    return m_dir.isValid() ? m_dir.path() : QString();
}

} // namespace testing_support
