#pragma once

#include <QPointer>
#include <QString>

#include <memory>

namespace toolkit {

class Navigator;

// A handle through which a navigator is reached from outside its widget tree. A navigator
// binds itself to the key it is built with; the key answers it while that navigator lives
// ("mounted") and nothing afterwards. Copies share one identity.
class NavigatorKey
{
public:
    // The null key: equal only to other null keys, never mounted.
    NavigatorKey() = default;
    static NavigatorKey create(const QString &label = {});

    bool isNull() const { return !m_data; }
    Navigator *currentNavigator() const;
    bool isMounted() const { return currentNavigator() != nullptr; }
    quint64 id() const;
    // For log lines: "[NavigatorKey#<id> <label>]".
    QString toString() const;

    bool operator==(const NavigatorKey &other) const { return m_data == other.m_data; }
    bool operator!=(const NavigatorKey &other) const { return !(*this == other); }

private:
    friend class Navigator;
    struct Data
    {
        quint64 id = 0;
        QString label;
        QPointer<Navigator> navigator;
    };
    void bind(Navigator *navigator) const;
    void unbind(const Navigator *navigator) const;

    std::shared_ptr<Data> m_data;
};

} // namespace toolkit
