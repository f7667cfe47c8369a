#pragma once

#include <QAnyStringView>
#include <QString>

#include <functional>

namespace vav_auth {

// The account package's own developer log. The package sees nothing of the application, so
// its lines go, at the debug level and under the writing class's name, to the toolkit's log
// sink, which the application points at its one log (time, class and level on each line);
// a test may install a sink of its own here instead. Every line is masked for the
// registered secrets before it leaves.
class DevLog
{
public:
    DevLog() = delete;

    using Sink = std::function<void(const QString &name, const QString &message)>;

    static void log(QAnyStringView name, const QString &message);

    static void setSink(Sink sink);
    static void resetSink();

    // A registered secret (the lookup service key) is replaced by "****" in every line, in
    // its plain and its percent-encoded forms.
    static void addSecret(const QString &secret);
    static void clearSecrets();
    static QString masked(QString text);
};

} // namespace vav_auth
