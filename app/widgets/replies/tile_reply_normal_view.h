#pragma once

#include <QList>
#include <QWidget>

class ReplyRow;
struct ReplyRowOptions;
class TileReplyController;

// The header of a reply list: the reply icon, "댓글", the count and "개"; with the open-all
// text in the shortened list.
QWidget *replyHeader(int count, bool openAll, QWidget *parent = nullptr);

// The rows of a reply list, wired to its controller.
class TileReplyNormalView : public QWidget
{
    Q_OBJECT
public:
    // preview: the first three rows under the open-all header; podcast: no header, grey.
    enum class Variant {
        board,
        podcast,
        preview
    };
    TileReplyNormalView(TileReplyController &controller, Variant variant, const ReplyRowOptions &options,
                        QWidget *parent = nullptr);
    QList<ReplyRow *> rows() const;
    QWidget *header() const { return m_header; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TileReplyController &m_controller;
    QWidget *m_header = nullptr;
};
