/*
 * Copies of a key share one record, so a navigator bound through one copy is reached through the
 * others.
 */
#include "toolkit/navigator_key.h"

#include "toolkit/navigator.h"

#include <atomic>

namespace toolkit {

NavigatorKey NavigatorKey::create(const QString &label)
{
    // Counts from 1, which leaves 0 for id() to answer for a null key.
    static std::atomic<quint64> next{1};
    NavigatorKey key;
    key.m_data = std::make_shared<Data>();
    key.m_data->id = next++;
    key.m_data->label = label;
    return key;
}

Navigator *NavigatorKey::currentNavigator() const
{
    return m_data ? m_data->navigator.data() : nullptr;
}

quint64 NavigatorKey::id() const
{
    return m_data ? m_data->id : 0;
}

QString NavigatorKey::toString() const
{
    if (!m_data)
        return QStringLiteral("[NavigatorKey null]");
    QString text = QStringLiteral("[NavigatorKey#") + QString::number(m_data->id);
    if (!m_data->label.isEmpty())
        text += QLatin1Char(' ') + m_data->label;
    return text + QLatin1Char(']');
}

void NavigatorKey::bind(Navigator *navigator) const
{
    if (m_data)
        m_data->navigator = navigator;
}

void NavigatorKey::unbind(const Navigator *navigator) const
{
    // Only the navigator now bound is cleared: if B has bound the key after A, A's late unbind
    // leaves B reachable.
    if (m_data && m_data->navigator == navigator)
        m_data->navigator = nullptr;
}

} // namespace toolkit
