#include "program/StartUp.h"

#include "app/Action.h"
#include "app/AppSettings.h"
#include "app/ApplyInputMethod.h"
#include "app/Clock.h"
#include "app/DeskClock.h"
#include "app/InputMethods.h"
#include "app/OpenDatabase.h"
#include "app/kavoDM.h"
#include "app/kit/FilePicker.h"
#include "app/kit/MessagePrompter.h"
#include "app/splash.h"
#include "app/srf.h"
#include "app/userinfo.h"
#include "app/userinfoLogic.h"
#include "auth/changemm.h"
#include "auth/czysz.h"
#include "auth/gzrysingle.h"
#include "auth/hbdl.h"
#include "auth/login.h"
#include "auth/relogin.h"
#include "bills/btjs.h"
#include "bills/gktc.h"
#include "bills/kfj.h"
#include "bills/kfjLogic.h"
#include "bills/lbdj.h"
#include "bills/xfmx.h"
#include "bills/xfzd.h"
#include "bills/xgdj.h"
#include "bills/xzjs.h"
#include "bills/zjxf.h"
#include "board/BoardModel.h"
#include "board/BoardWidget.h"
#include "board/ChangeFeed.h"
#include "board/TimeCharge.h"
#include "board/main.h"
#include "board/mrtx.h"
#include "checkout/djqgl.h"
#include "checkout/ffdjq.h"
#include "checkout/gzdjz.h"
#include "checkout/syjz.h"
#include "db/Codes.h"
#include "db/DbError.h"
#include "members/hycz.h"
#include "members/hydj.h"
#include "members/hygl.h"
#include "members/hymm.h"
#include "members/hyxx.h"
#include "members/hyzz.h"
#include "members/xgmm.h"
#include "members/xzdhsp.h"
#include "settings/fjlx.h"
#include "settings/jflx.h"
#include "settings/spfj.h"
#include "settings/spsz.h"
#include "settings/xtsz.h"
#include "settings/yhfa.h"
#include "reports/bkxfmx.h"
#include "reports/jzdcx.h"
#include "reports/kcsptj.h"
#include "reports/spxftj.h"
#include "reports/symxcx.h"
#include "reports/yybb.h"
#include "reports/yycx.h"
#include "reservations/ydbjcx.h"
#include "reservations/yddj.h"
#include "reservations/ydgl.h"
#include "technicians/jsgl.h"
#include "technicians/fwbc.h"
#include "technicians/fwstccx.h"
#include "maintenance/ScheduledBackup.h"
#include "maintenance/czrz.h"
#include "maintenance/Stations.h"
#include "maintenance/databackup.h"
#include "maintenance/datarestore.h"
#include "maintenance/sjql.h"
#include "maintenance/sjys.h"
#include "maintenance/ysgc.h"
#include "technicians/jspb.h"
#include "technicians/jssz.h"
#include "technicians/tcsz.h"

#include <QApplication>
#include <QPointer>
#include <QStatusBar>
#include <QSysInfo>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <functional>

namespace lanxi {

int StartUp(QApplication& app, const AppSettings& settings, const QString& iniPath) {
    SystemClock clock;
    return StartUp(app, settings, iniPath, clock);
}

int StartUp(QApplication& app, const AppSettings& settings, const QString& iniPath,
            const Clock& clock) {
    // 1. The application title.
    QApplication::setApplicationName(QStringLiteral("岚汐足浴管理系统"));

    // 2. The splash picture, painted at once; it stays until a login succeeds.
    QPointer<TsplashForm> splashForm = new TsplashForm;
    splashForm->showNow();

    // 3. The connection and the data module.
    MessagePrompter prompter;
    std::unique_ptr<Connection> connection;
    try {
        connection = OpenDatabase(settings, clock);
    } catch (const DbError& e) {
        prompter.error(e.message());
        delete splashForm;
        return 1;
    }
    // One clock for the desk: on PostgreSQL "now" is the server's.
    DeskClock deskClock(clock);
    deskClock.measure(*connection);
    TkavoDMForm kavoDMForm(*connection);
    Session session;
    BoardModel board(*connection);
    const Context ctx{kavoDMForm, prompter, deskClock, session, board};
    std::unique_ptr<InputMethods> inputMethods = desktopInputMethods();
    QtFilePicker filePicker;

    // 4. Every window once, in this order; the login window is the application's own.
    TLoginForm LoginForm(ctx);
    TmainForm mainForm(ctx);
    // In the order of the window list (the windows built so far).
    auto* lbdjForm = new bills::TlbdjForm(ctx, &mainForm);
    auto* kfjForm = new bills::TkfjForm(ctx, &mainForm);
    auto* jsglForm = new technicians::TjsglForm(ctx, &mainForm);
    auto* userinfoForm = new TuserinfoForm(ctx, &mainForm);
    auto* czszForm = new TczszForm(ctx, &mainForm);
    auto* gzrysingleForm = new TgzrysingleForm(&mainForm);
    auto* changemmForm = new TchangemmForm(ctx, &mainForm);
    auto* reloginForm = new TreloginForm(ctx, &mainForm);
    auto* hyglForm = new ThyglForm(ctx, filePicker, &mainForm);  // with hyxxForm, xgmmForm
    auto* zjxfForm = new bills::TzjxfForm(ctx, &mainForm);
    auto* xzjsForm = new bills::TxzjsForm(ctx, &mainForm);
    auto* thspForm = new bills::TthspForm(ctx, &mainForm);
    auto* syjzForm = new TsyjzForm(ctx, &mainForm);
    auto* hymmForm = new ThymmForm(ctx, &mainForm);
    auto* srfForm = new TsrfForm(*inputMethods, iniPath, &mainForm);
    auto* xtszForm = new settings::TxtszForm(ctx, &mainForm);
    auto* xgdjForm = new bills::TxgdjForm(ctx, &mainForm);
    auto* btjsForm = new bills::TbtjsForm(ctx, &mainForm);
    auto* xfmxForm = new bills::TxfmxForm(ctx, &mainForm);
    auto* gzdjzForm = new TgzdjzForm(ctx, &mainForm);
    auto* djqglForm = new TdjqglForm(ctx, &mainForm);
    auto* ydglForm = new reservations::TydglForm(ctx, filePicker, &mainForm);  // with yddjForm
    QList<QWidget*> windows = {&LoginForm,
                                     &mainForm,
                                     userinfoForm,
                                     czszForm,
                                     gzrysingleForm,
                                     changemmForm,
                                     reloginForm,
                                     hyglForm,
                                     hyglForm->hyxxForm(),
                                     hyglForm->xgmmForm(),
                                     hyglForm->hyczForm(),
                                     hyglForm->hyzzForm(),
                                     hyglForm->hydjForm(),
                                     hyglForm->xzdhspForm(),
                                     lbdjForm,
                                     kfjForm,
                                     jsglForm,
                                     zjxfForm,
                                     zjxfForm->technicianWindow(),
                                     xzjsForm,
                                     thspForm,
                                     syjzForm,
                                     hymmForm,
                                     srfForm,
                                     xtszForm,
                                     xtszForm->fjlxForm,
                                     xtszForm->jflxForm,
                                     xtszForm->spfjForm,
                                     xtszForm->plspfjForm,
                                     xtszForm->splbForm,
                                     xtszForm->spszForm,
                                     xtszForm->spjthForm,
                                     xtszForm->yhfaForm,
                                     zjxfForm->returnWindow(),
                                     zjxfForm->transferWindow(),
                                     xgdjForm,
                                     btjsForm,
                                     xfmxForm,
                                     gzdjzForm,
                                     djqglForm,
                                     djqglForm->issueWindow(),
                                     ydglForm,
                                     ydglForm->yddjForm(),
                                     ydglForm->ydbjcxForm()};
    auto* boards = new BoardWidget(ctx, board, &mainForm);
    boards->hostIn(mainForm.leftLayout(), mainForm.boardLayout());
    boards->usePopupMenus(mainForm.PopupMenu1, mainForm.PopupMenu2);
    auto* mrtxForm = new TmrtxForm(ctx, &mainForm);
    czszForm->setOperatorWindow(gzrysingleForm);

    auto leave = [&] {
        kavoDMForm.closeAll();
        try {
            maintenance::leaveStation(*connection, maintenance::thisStation());
        } catch (const DbError&) {
        }
        connection->close();
        QApplication::quit();
    };
    QObject::connect(&LoginForm, &TLoginForm::closeSystem, &app, leave);
    QObject::connect(&mainForm, &TmainForm::leaveSystem, &app, leave);
    QObject::connect(&LoginForm, &TLoginForm::loggedIn, &mainForm, [&] {
        delete splashForm;
        session.venueName = readVenueInfo(kavoDMForm).name;
        mainForm.afterLogin();
    });
    QObject::connect(userinfoForm, &TuserinfoForm::venueChanged, &mainForm,
                     &TmainForm::setVenueName);
    QObject::connect(reloginForm, &TreloginForm::operatorChanged, &mainForm,
                     &TmainForm::setOperatorName);

    mainForm.setHandler(QStringLiteral("ToolButton9"),
                        [&] { changemmForm->showFor(session.currentOperator); });
    mainForm.setHandler(QStringLiteral("ToolButton10"), [&] { userinfoForm->showInfo(); });
    // What the boards have selected ("<kind> <number>", empty for nothing) and whether the
    // room page is shown.
    std::function<QString()> selectedTag = [boards] {
        return boards->selectedCaption(BoardPageKind::Tags);
    };
    std::function<QString()> selectedRoom = [boards] {
        return boards->selectedCaption(BoardPageKind::Rooms);
    };
    std::function<bool()> roomPageShown = [boards] {
        return boards->shownPage() == BoardPageKind::Rooms;
    };
    // The boards' repricing of time charges.
    bills::TimeCharges timeCharges;
    timeCharges.refresh = [](const Context& c) { RefreshTimeCharges(c.db(), c.clock.now()); };
    for (auto* w : {&lbdjForm->charges, &kfjForm->charges, &zjxfForm->charges}) *w = timeCharges;
    // A failed read shows the driver's text rather than ending the program.
    auto frontDesk = [&](const char* name, std::function<void()> handler) {
        mainForm.setHandler(QString::fromLatin1(name),
                            [&prompter, handler] { shielded(prompter, handler); });
    };
    frontDesk("ToolButton12", [&] { jsglForm->ToolButton12Click(); });
    frontDesk("ToolButton1", [&] { lbdjForm->ToolButton1Click(); });
    frontDesk("tagGkkd", [&] { lbdjForm->N25Click(selectedTag()); });
    // After booking, the board shows the selected entry's items and amount as they now are.
    const auto showDetails = [boards] {
        if (boards->shownPage() == BoardPageKind::Rooms)
            boards->ShowRoomDetails();
        else
            boards->ShowTagDetails();
    };
    const auto addConsumption = [&, showDetails] {
        if (zjxfForm->ToolButton4Click(roomPageShown(), selectedTag())) showDetails();
    };
    frontDesk("ToolButton4", addConsumption);
    frontDesk("tagZjxf", addConsumption);
    frontDesk("roomKfj", [&] { kfjForm->N35Click(selectedRoom()); });
    frontDesk("roomTfj", [&] { bills::CloseRoom(ctx, selectedRoom(), timeCharges); });
    frontDesk("menuGhfj", [&] {
        thspForm->N17Click(roomPageShown(), roomPageShown() ? selectedRoom() : selectedTag());
    });
    frontDesk("tagGhsp", [&] { thspForm->N17Click(false, selectedTag()); });
    frontDesk("roomHfj", [&] { thspForm->N17Click(true, selectedRoom()); });
    frontDesk("roomHfws", [&] { xzjsForm->N40Click(selectedRoom()); });
    mainForm.setHandler(QStringLiteral("menuCzqx"), [&] { czszForm->showRights(); });
    // Checkout of the selected tag: the tag board's selection and whether the room page is
    // shown; without one the cashier is asked to choose a guest.
    syjzForm->setAskMemberPassword([hymmForm](const QString& stored, const QString& number) {
        return hymmForm->AskMemberPassword(stored, number);
    });
    const auto checkout = [&, syjzForm](bool split) {
        syjzForm->PrepareAndShow({selectedTag(), roomPageShown(), split});
    };
    for (const char* name : {"ToolButton3", "tagBkjz"})
        mainForm.setHandler(QLatin1String(name), [checkout] { checkout(false); });
    mainForm.setHandler(QStringLiteral("tagFcjz"), [checkout] { checkout(true); });
    mainForm.setHandler(QStringLiteral("menuSrf"), [&] { srfForm->exec(); });
    mainForm.setHandler(QStringLiteral("ToolButton5"), [&] { hyglForm->ToolButton5Click(); });
    // The boards' double-clicks and the status window open the same windows.
    QObject::connect(boards, &BoardWidget::checkInRequested, &mainForm,
                     [&](const QString& kind, const QString& number, bool reservationAsked) {
                         shielded(prompter, [&] {
                             lbdjForm->N25Click(EntryCaption(kind, number), reservationAsked);
                         });
                     });
    QObject::connect(boards, &BoardWidget::addConsumptionRequested, &mainForm,
                     [&](const QString& kind, const QString& number) {
                         shielded(prompter, [&] {
                             if (zjxfForm->ToolButton4Click(false, EntryCaption(kind, number)))
                                 showDetails();
                         });
                     });
    QObject::connect(boards, &BoardWidget::roomOpeningRequested, &mainForm,
                     [&](const QString& kind, const QString& number, bool reservationAsked) {
                         shielded(prompter, [&] {
                             kfjForm->N35Click(EntryCaption(kind, number), reservationAsked);
                         });
                     });
    for (const char* status : {"menuSpzt", "tagSpzt", "roomGbft"})
        mainForm.setHandler(QString::fromLatin1(status), [boards] { boards->OpenStatusWindow(); });
    mainForm.loginTasks = [mrtxForm] { mrtxForm->remindAtLogin(); };
    // Technicians: the shift, technician, schedule, commission-rule and commission-query
    // windows. "排班" of the technician window opens the schedule, "提成查询" this month's
    // commissions (the query gateway opens them too, through showForPeriod); the settings
    // window opens the shift and technician editors, the goods window the rules.
    auto* fwbcForm = new technicians::TfwbcForm(ctx, &mainForm);
    auto* jsszForm = new technicians::TjsszForm(ctx, &mainForm);
    auto* jspbForm = new technicians::TjspbForm(ctx, &mainForm);
    auto* fwstccxForm = new technicians::TfwstccxForm(ctx, &mainForm);
    auto* tcszForm = new technicians::TtcszForm(ctx, &mainForm);
    windows << fwbcForm << jsszForm << jspbForm << fwstccxForm << tcszForm;
    jsglForm->setScheduleWindow(jspbForm);
    jsglForm->openCommissions = [fwstccxForm] { fwstccxForm->showThisMonth(); };
    // Shift handover: the takings of the shift, completed by the next operator's login.
    auto* hbdlForm = new ThbdlForm(ctx, *reloginForm, &mainForm);
    windows << hbdlForm;
    frontDesk("ToolButton11", [hbdlForm] { hbdlForm->OpenHandover(); });
    // Maintenance: backup, restore, compaction and clean-up, and this station in the register
    // of stations at work (a restore waits until the others have left).
    {
        const QString programDir = QCoreApplication::applicationDirPath();
        const QString station = maintenance::thisStation();
        auto* progress = new maintenance::TysgcForm(&mainForm);
        auto* backupForm = new maintenance::TbackupForm(ctx, programDir, &mainForm);
        auto* restoreForm = new maintenance::TrestoreForm(ctx, filePicker, programDir, &mainForm);
        auto* sjysForm = new maintenance::TsjysForm(ctx, *progress, &mainForm);
        auto* sjqlForm = new maintenance::TsjqlForm(ctx, *progress, programDir, &mainForm);
        const maintenance::ReopenSteps reopen{
            [&, boards] {
                boards->timer()->stop();
                kavoDMForm.closeAll();
            },
            [boards] { boards->timer()->start(); }};
        restoreForm->reopen = reopen;
        sjysForm->reopen = reopen;
        restoreForm->otherStations = [&, station] {
            return maintenance::otherStations(*connection, station, deskClock.now());
        };
        const auto boardsAnew = [boards] {
            boards->RefreshTagBoard();
            boards->RefreshRoomBoard();
        };
        restoreForm->restored = [&, boardsAnew] {
            boardsAnew();
            mainForm.hide();
            LoginForm.showAgain();
        };
        sjqlForm->cleaned = boardsAnew;
        frontDesk("menuSjbf", [backupForm] { backupForm->OpenBackup(); });
        frontDesk("menuSjhf", [restoreForm] { restoreForm->OpenRestore(); });
        frontDesk("menuSjys", [sjysForm] { sjysForm->OpenCompact(); });
        frontDesk("menuSjql", [sjqlForm] { sjqlForm->OpenCleanUp(); });
        windows << backupForm << restoreForm << sjqlForm;
        auto* stationTimer = new QTimer(&mainForm);
        stationTimer->setInterval(30000);
        const auto note = [&, station] {
            try {
                maintenance::noteStation(*connection, station, session.currentOperator,
                                         deskClock.now());
            } catch (const DbError&) {
                // The register is a courtesy to a later restore: a failed note waits for the next.
            }
        };
        QObject::connect(stationTimer, &QTimer::timeout, &mainForm, note);
        QObject::connect(&LoginForm, &TLoginForm::loggedIn, &mainForm, note);
        stationTimer->start();
        // Scheduled backups, checked every minute while the program runs and once at start;
        // a failure is told once a day.
        backupForm->scheduledFolder = settings.backupFolder;
        const maintenance::BackupSchedule schedule{settings.backupFolder, settings.backupTime,
                                                   settings.backupKeepDays};
        auto failedOn = std::make_shared<QDate>();
        const auto scheduled = [&, schedule, failedOn] {
            try {
                const Signer by = signerOf(ctx);
                const QString done =
                    maintenance::runScheduledBackup(*connection, schedule, deskClock.now(), by);
                if (!done.isEmpty()) mainForm.statusBar()->showMessage(done, 10000);
            } catch (const DbError& e) {
                if (*failedOn == deskClock.today()) return;
                *failedOn = deskClock.today();
                prompter.warning(QStringLiteral("自动备份失败：%1").arg(e.message()));
            }
        };
        auto* backupTimer = new QTimer(&mainForm);
        backupTimer->setInterval(60000);
        QObject::connect(backupTimer, &QTimer::timeout, &mainForm, scheduled);
        QObject::connect(&LoginForm, &TLoginForm::loggedIn, &mainForm, scheduled);
        backupTimer->start();
    }
    // Bill corrections: registration, merging and the consumption detail (returns and
    // transfers open from the consumption window).
    const auto modifyRegistration = [&, showDetails] {
        if (xgdjForm->N18Click(roomPageShown(), selectedTag())) showDetails();
    };
    frontDesk("menuXgdj", modifyRegistration);
    frontDesk("tagXgdj", modifyRegistration);
    const auto mergeBills = [&, showDetails] {
        if (btjsForm->N22Click()) showDetails();
    };
    frontDesk("menuHbzd", mergeBills);
    frontDesk("tagHbzd", mergeBills);
    frontDesk("tagXfmx", [&] { xfmxForm->N29Click(selectedTag()); });
    frontDesk("roomFnbk", [&] { xfmxForm->N38Click(selectedRoom()); });
    // Hung bills settle through the cashier window; the voucher register.
    gzdjzForm->setShowCheckout(
        [syjzForm](const CheckoutState& hung) { return syjzForm->showCheckout(hung); });
    frontDesk("menuYgzdjz", [&] { gzdjzForm->N23Click(); });
    frontDesk("menuDjqgl", [&] { djqglForm->N24Click(); });
    // Members' money: OK on the cashier's "recharge?" opens the recharge of that card, and the
    // cashier window goes on with the new balance.
    syjzForm->setOpenRecharge([&prompter, hyglForm](const RechargeRequest& r) {
        return guarded(prompter, std::optional<double>(), [&] {
            return hyglForm->hyczForm()->RechargeFromCheckout(r.memberNumber, r.memberName,
                                                              r.balance, r.ratio);
        });
    });
    // Settings and catalog: the settings window and the editors of other windows it opens.
    xtszForm->editShift = [fwbcForm](const QString& shift) {
        return shift.isEmpty() ? fwbcForm->showNew() : fwbcForm->showEdit(shift);
    };
    xtszForm->editTechnician = [jsszForm](const QString& number) {
        return number.isEmpty() ? jsszForm->showNew() : jsszForm->showEdit(number);
    };
    xtszForm->editCommission = [tcszForm](const QString& code) {
        return tcszForm->showForItem(code);
    };
    xtszForm->editMemberLevel = [hyglForm](const QString& level) {
        return level.isEmpty() ? hyglForm->hydjForm()->AddLevel()
                               : hyglForm->hydjForm()->EditLevel(level);
    };
    xtszForm->enableEditors();
    frontDesk("ToolButton7", [xtszForm] { xtszForm->ToolButton7Click(); });
    // Business queries and reports: the gateway "营业查询" and the windows it opens.
    auto* yycxForm = new TyycxForm(ctx, &mainForm);
    auto* symxcxForm = new TsymxcxForm(ctx, filePicker, yycxForm);
    auto* bkxfmxForm = new TbkxfmxForm(ctx, filePicker, yycxForm);
    auto* jzdcxForm = new TjzdcxForm(ctx, filePicker, yycxForm);
    auto* spxftjForm = new TspxftjForm(ctx, filePicker, yycxForm);
    auto* kcsptjForm = new TkcsptjForm(ctx, filePicker, yycxForm);
    auto* yybbForm = new TyybbForm(ctx, filePicker, yycxForm);
    const auto openFrom = [yycxForm](const char* button, auto* window) {
        yycxForm->setTarget(QLatin1String(button),
                            {.prepare = [window] { window->prepare(); },
                             .window = window,
                             .open = {}});
    };
    openFrom("fcShapeBtn1", symxcxForm);
    openFrom("fcShapeBtn2", bkxfmxForm);
    openFrom("fcShapeBtn3", jzdcxForm);
    yycxForm->setTarget(QStringLiteral("fcShapeBtn4"),
                        {.prepare = {},
                         .window = nullptr,
                         .open = [fwstccxForm] { fwstccxForm->showThisMonth(); }});
    openFrom("fcShapeBtn5", spxftjForm);
    openFrom("fcShapeBtn6", kcsptjForm);
    openFrom("fcShapeBtn7", yybbForm);
    mainForm.setHandler(QStringLiteral("ToolButton6"), [yycxForm] { yycxForm->exec(); });
    windows << yycxForm << symxcxForm << bkxfmxForm << jzdcxForm << spxftjForm << kcsptjForm
            << yybbForm;

    // Live boards: other stations' commits reach this station's boards and technician window,
    // held back while this station has a modal window open (other than that one).
    auto* changeFeed = new ChangeFeed(*connection, &mainForm);
    board.follow(*changeFeed);
    changeFeed->setBusy([jsglForm] {
        const QWidget* modal = QApplication::activeModalWidget();
        return modal && modal != jsglForm;
    });
    QObject::connect(changeFeed, &ChangeFeed::techniciansChanged, jsglForm, [&, jsglForm] {
        if (jsglForm->isVisible()) shielded(prompter, [&] { kavoDMForm.ADODS_jsgl.requery(); });
    });
    QObject::connect(&LoginForm, &TLoginForm::loggedIn, changeFeed,
                     [changeFeed] { changeFeed->start(); });
    QObject::connect(boards->timer(), &QTimer::timeout, &mainForm,
                     [&] { deskClock.measure(*connection); });
    // Reservations: the management window, the boards' pop-ups and the status window's
    // "变为预订" (the entries' rights are checked by the main window and the status window).
    frontDesk("ToolButton2", [&] { ydglForm->ToolButton2Click(); });
    frontDesk("tagBkyd", [&] {
        ydglForm->yddjForm()->ReserveFromBoard(code::natureTag, selectedTag());
    });
    frontDesk("roomYdfj", [&] {
        ydglForm->yddjForm()->ReserveFromBoard(code::natureRoom, selectedRoom());
    });
    QObject::connect(boards, &BoardWidget::reservationRequested, &mainForm,
                     [&](const QString& kind, const QString& number) {
                         shielded(prompter,
                                  [&] { ydglForm->yddjForm()->ReserveEntry(kind, number); });
                     });
    // Log of sensitive actions: this station's name on every row, and the super user's
    // "操作日志" window (系统维护).
    session.station = QSysInfo::machineHostName();
    auto* czrzForm = new maintenance::TczrzForm(ctx, filePicker, &mainForm);
    windows << czrzForm;
    frontDesk("menuCzrz", [czrzForm] { czrzForm->ShowLog(); });
    // The main window's creation: the boards, the start-up tasks and the 30-second timer.
    boards->create();

    // 5., 6. The input method of the settings file for the text fields.
    ApplyInputMethod(settings.inputMethod, windows, *inputMethods);

    // 7. The message loop; the operator sees the login window first.
    LoginForm.show();
    LoginForm.raise();
    const int code = app.exec();
    delete splashForm;
    return code;
}

}  // namespace lanxi
