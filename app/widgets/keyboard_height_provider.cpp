/*
 * Wraps one child without margins and passes the height of the input method's keyboard rectangle
 * on to AppManager.
 */
#include "app/widgets/keyboard_height_provider.h"

#include "app/managers/manager_app.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QVBoxLayout>

KeyboardHeightProvider::KeyboardHeightProvider(QWidget *child, QWidget *parent)
    : QWidget(parent)
    , m_child(child)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child)
        layout->addWidget(child);
    connect(QGuiApplication::inputMethod(), &QInputMethod::keyboardRectangleChanged, this, &KeyboardHeightProvider::reportInset);
    // The signal tells only of changes, so the height at construction is reported here.
    reportInset();
}

void KeyboardHeightProvider::reportInset()
{
    AppManager::setKeyboardHeight(QGuiApplication::inputMethod()->keyboardRectangle().height());
}
