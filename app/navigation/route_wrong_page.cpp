/*
 * Builds the page for a wrong link: one centred, word-wrapped text.
 */
#include "app/navigation/route_wrong_page.h"

#include <QLabel>
#include <QVBoxLayout>

RouteWrongPage::RouteWrongPage(QWidget *parent)
    : QWidget(parent)
{
    auto *text = new QLabel(QStringLiteral("잘못된 링크로 접근하였습니다.\n문제가 반복하여 발생하는 경우 고객센터를 통해 문의 바랍니다."));
    text->setTextFormat(Qt::PlainText);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    // Adding the label to the page's layout makes the page its parent, which then deletes it.
    layout->addWidget(text, 0, Qt::AlignCenter);
}
