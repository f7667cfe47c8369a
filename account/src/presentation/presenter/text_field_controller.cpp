/*
 * Stores the text and signals real changes only, so writing the same text back from textChanged
 * does not loop.
 */
#include "account/src/presentation/presenter/text_field_controller.h"

namespace vav_auth {

void TextFieldController::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT textChanged(m_text);
}

} // namespace vav_auth
