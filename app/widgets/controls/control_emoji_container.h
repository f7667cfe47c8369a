#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class ControlEmojiContainerMessenger;
class EmojiPicker;

// The host of the emoji picker, put around the main screen's content: it makes the one
// messenger of the picker's state for everything below it and lays the picker over the
// bottom of its child while the messenger says it is open.
class ControlEmojiContainer : public QWidget
{
    Q_OBJECT
public:
    explicit ControlEmojiContainer(QWidget *parent = nullptr);
    ~ControlEmojiContainer() override;

    // Made the first time it is read.
    ControlEmojiContainerMessenger &messenger();
    void setChild(QWidget *child);
    QWidget *child() const { return m_child; }
    EmojiPicker *picker() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void follow();
    void place();

    std::unique_ptr<ControlEmojiContainerMessenger> m_messenger;
    QPointer<QWidget> m_child;
    QPointer<EmojiPicker> m_picker;
};
