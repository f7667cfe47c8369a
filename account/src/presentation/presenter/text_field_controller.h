#pragma once

#include <QObject>
#include <QString>

namespace vav_auth {

// The text of one field, held by a page's presenter and shown by the page's field. The
// presenter may change it (say, to drop blanks as they are typed); the field follows.
class TextFieldController : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    const QString &text() const { return m_text; }
    // Emits textChanged when the text differs.
    void setText(const QString &text);

Q_SIGNALS:
    void textChanged(const QString &text);

private:
    QString m_text;
};

} // namespace vav_auth
