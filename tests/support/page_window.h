#pragma once

#include "tests/support/test_helpers.h"
#include "toolkit/modal_route.h"
#include "toolkit/navigator.h"
#include "toolkit/page_route.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace testing_support {

// Shows what build makes as the first page of a new root navigator, in a window of the
// application's size; window holds the navigator.
template<typename W>
W *showAsFirstPage(std::unique_ptr<toolkit::Navigator> &window, std::function<W *()> build)
{
    W *made = nullptr;
    toolkit::Navigator::Options options;
    options.onGenerateRoute = [&made, build](const toolkit::RouteSettings &) {
        return new toolkit::PageRoute([&made, build] {
            auto *page = new QWidget;
            auto *layout = new QVBoxLayout(page);
            layout->setContentsMargins(0, 0, 0, 0);
            made = build();
            layout->addWidget(made);
            return page;
        });
    };
    window = std::make_unique<toolkit::Navigator>(options);
    window->resize(432, 768);
    window->show();
    return made;
}

// The content of the dialog on top of the navigator, if one is.
inline QWidget *topDialog(const toolkit::Navigator *window)
{
    auto *route = window ? qobject_cast<toolkit::ModalRoute *>(window->currentRoute()) : nullptr;
    return route ? route->content() : nullptr;
}

// Waits until the dialog on top shows a label holding text.
inline bool dialogSays(const toolkit::Navigator *window, const QString &text, int timeoutMs)
{
    return waitUntil(
        [&] {
            QWidget *shown = topDialog(window);
            for (const QLabel *label : shown ? shown->findChildren<QLabel *>() : QList<QLabel *>{}) {
                if (label->text().contains(text))
                    return true;
            }
            return false;
        },
        timeoutMs);
}

// Taps the dialog's button named text (its own text or its label's), as soon as the dialog
// on top shows it visible and enabled; false when none does within timeoutMs.
inline bool tapDialogButton(const toolkit::Navigator *window, const QString &text, int timeoutMs = 15000)
{
    QPushButton *found = nullptr;
    waitUntil(
        [&] {
            found = nullptr;
            QWidget *shown = topDialog(window);
            for (QPushButton *button : shown ? shown->findChildren<QPushButton *>() : QList<QPushButton *>{}) {
                const QLabel *label = button->findChild<QLabel *>();
                if (!found && (button->text() == text || (label && label->text() == text)) && button->isVisibleTo(shown)
                    && button->isEnabled())
                    found = button;
            }
            return found != nullptr;
        },
        timeoutMs);
    if (!found)
        return false;
    QTest::mouseClick(found, Qt::LeftButton);
    return true;
}

} // namespace testing_support
