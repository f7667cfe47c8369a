#include "app/widgets/kit/counted_text_edit.h"
#include "app/widgets/replies/text_field_area.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Clipboard data whose owner went away while its formats were asked for: the clipboard is
// emptied, which deletes this data before the answer returns.
class VanishingMimeData : public QMimeData
{
public:
    QStringList formats() const override
    {
        const QStringList offered{QStringLiteral("text/plain"), QStringLiteral("text/html")};
        QGuiApplication::clipboard()->clear(); // deletes this
        return offered;
    }

protected:
    QVariant retrieveData(const QString &, QMetaType) const override { return QStringLiteral("planted"); }
};

struct FieldsWindow
{
    FieldsWindow()
    {
        auto *column = new QVBoxLayout(&window);
        counted = new CountedTextEdit(8);
        area = new TextFieldArea;
        column->addWidget(counted);
        column->addWidget(area);
        window.resize(300, 300);
        window.show();
        QApplication::setActiveWindow(&window);
        (void)QTest::qWaitForWindowActive(&window);
    }
    ~FieldsWindow() { QGuiApplication::clipboard()->clear(); }

    QWidget window;
    CountedTextEdit *counted = nullptr;
    TextFieldArea *area = nullptr;
};

} // namespace

TEST(PlainTextArea, CtrlVPastesOnlyPlainTextAndAClipboardWithoutAnAnswerPastesNothing)
{
    struct Case
    {
        const char *name;
        std::function<QMimeData *()> clipboard;
        QString afterPaste; // in a field holding "ab" (the counted field takes 8 characters)
    };
    const auto text = [](QString plain, QString html = {}) {
        return [plain, html] {
            auto *data = new QMimeData;
            data->setText(plain);
            if (!html.isEmpty())
                data->setHtml(html);
            return data;
        };
    };
    const Case cases[] = {
        {"plain text", text(QStringLiteral("xyz")), QStringLiteral("abxyz")},
        {"rich text goes in as its plain text", text(QStringLiteral("bold"), QStringLiteral("<b>bold</b>")), QStringLiteral("abbold")},
        {"no formats: an owner that did not answer", [] { return new QMimeData; }, QStringLiteral("ab")},
        {"data deleted while it is read", [] { return new VanishingMimeData; }, QStringLiteral("ab")},
    };
    for (const Case &c : cases) {
        FieldsWindow w;
        for (QPlainTextEdit *field : {static_cast<QPlainTextEdit *>(w.counted), w.area->field()}) {
            SCOPED_TRACE(c.name);
            field->setFocus();
            QTest::keyClick(w.window.windowHandle(), Qt::Key_A);
            QTest::keyClick(w.window.windowHandle(), Qt::Key_B);
            ASSERT_EQ(field->toPlainText(), QStringLiteral("ab"));
            QGuiApplication::clipboard()->setMimeData(c.clipboard());
            QTest::keyClick(w.window.windowHandle(), Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(field->toPlainText(), c.afterPaste);
            // The field still takes what is typed.
            QTest::keyClick(w.window.windowHandle(), Qt::Key_C);
            EXPECT_EQ(field->toPlainText(), c.afterPaste + QLatin1Char('c'));
        }
    }
}
