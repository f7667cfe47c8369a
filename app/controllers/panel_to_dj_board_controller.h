#pragma once

#include "app/controllers/controller_program_home_panel_base.h"
#include "app/controllers/paged_loader.h"
#include "app/controllers/panel_detail_text_controller.h"
#include "app/models/model_program.h"
#include "app/models/model_to_dj_text.h"
#include "app/models/model_to_dj_write.h"
#include "toolkit/app_context.h"

#include <QCoroTask>
#include <QPointer>

#include <memory>
#include <optional>

class RouteProgramHomeController;

// The logic of a programme's "to DJ" board: its texts page by page (ten a page; the next page
// only at the very end of a full list), the filter "일반"/"신청곡", who may open which text,
// the shortcuts among the texts one may open, opening a text's detail and the write button.
class PanelToDJBoardController : public ProgramHomePanelBaseContoller
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;
    static constexpr int kScrollStep = 120;
    static const QString kSecretRefusal;
    static const QString kBlockedRefusal;
    static const QString kWriteBlocked;

    // program: the programme whose board it is (its PID, channel, station, name and notice).
    PanelToDJBoardController(const toolkit::AppContext &context, RouteProgramHomeController *home, ModelProgram program,
                             int tabIndex, QObject *parent = nullptr);
    ~PanelToDJBoardController() override;

    const toolkit::AppContext &appContext() const { return m_context; }
    RouteProgramHomeController *home() const { return m_home; }
    const ModelProgram &program() const { return m_program; }

    WriteType filter() const { return m_filter; }
    // "reqSongOnly": 1 for song requests only.
    int reqSongOnly() const { return m_filter == WriteType::songRequest ? 1 : 0; }
    // "일반" or "신청곡": the list starts again from page 1 and the top.
    void setFilter(WriteType filter);

    PagedLoader<ModelToDJText> &loader() const { return *m_loader; }
    const QList<ModelToDJText> &texts() const { return m_loader->rows(); }
    bool dataIsEmpty() const { return texts().isEmpty(); }
    // Page 1 again, the list back at its top; the rows stay until the page arrives, unless the
    // filter changed (then the other filter's texts go at once).
    void update();
    // The list stands exactly at its end: the next page when the last one was full.
    void pagination();

    bool isSignedIn() const;
    // Hidden: the server or this listener blocked its author; never the listener's own.
    bool isBlocked(const ModelToDJText &text) const;
    // Not hidden, and not a secret text of someone else (a signed-out listener opens none).
    bool accessAble(const ModelToDJText &text) const;
    // What a tap on a text that may not be opened says.
    static QString refusalFor(const ModelToDJText &text);

    // The detail of the loaded, accessible text textID, with its neighbours among the texts one
    // may open; nothing otherwise.
    std::optional<DetailTextValues> detailFor(qint64 textID) const;

    // A tap on a row: the refusal, or what the detail page the view opens shows.
    std::optional<DetailTextValues> onTapText(QPointer<QWidget> context, const ModelToDJText &text);
    // The detail page opened for a tap closed; an entry it changed reloads the list.
    void onDetailClosed(bool changed);
    // The write button: the blocked message, or the writing sheet and then a reload.
    QCoro::Task<void> onClickWriteButton(QPointer<QWidget> context);

Q_SIGNALS:
    void scrollToTop();

private:
    toolkit::AppContext m_context;
    QPointer<RouteProgramHomeController> m_home;
    ModelProgram m_program;
    WriteType m_filter = WriteType::normal;
    std::unique_ptr<PagedLoader<ModelToDJText>> m_loader;
};
