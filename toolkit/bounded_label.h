#pragma once

#include <QLabel>
#include <QStringList>

namespace toolkit {

// A label of plain text that people wrote or a server sent, kept inside its box whatever
// the text: it breaks its lines as bounded_text::lines says (a run without a place to break
// breaks between graphemes), shows at most maxLines lines (0: all) with "…" at the end of
// the last when the text goes on, and never asks a layout for more width than a few
// characters: its width is what the layout gives it, its height follows from that.
// Its text, font, colour (style sheets included), margins and alignment are a QLabel's;
// each shown line is drawn without the direction isolates others_text put around it.
class BoundedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit BoundedLabel(QWidget *parent = nullptr);
    BoundedLabel(const QString &text, int maxLines, QWidget *parent = nullptr);

    int maxLines() const { return m_maxLines; }
    void setMaxLines(int maxLines);

    // The lines as drawn at the label's present width.
    QStringList shownLines() const;
    // The width its text's longest line takes (at most the width of one line's worth of text).
    int textWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect textRect(const QRect &contents) const;
    QStringList linesAt(int width) const;
    int lineHeight() const;
    int framing() const;

    int m_maxLines = 0;
    struct Laid
    {
        QString text;
        QFont font;
        int width = 0;
        int maxLines = 0;
        QStringList lines;
    };
    mutable QList<Laid> m_laid;
};

} // namespace toolkit
