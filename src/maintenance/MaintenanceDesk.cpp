/*
 * Connects the maintenance windows, the station register and the scheduled backups to the desk.
 * wireMaintenance clears what unfinished backups left, builds one Windows object that the desk
 * keeps, ties five menu entries to it and then starts two timers. The job of each timer is also
 * put on frame.afterLogin, so it does not have to wait for the first tick. The factories and
 * callbacks hold the Desk by reference, so the desk must outlive them.
 */
#include "maintenance/MaintenanceDesk.h"

#include "app/AppSettings.h"
#include "app/LogAction.h"
#include "app/kit/Desk.h"
#include "db/DbError.h"
#include "maintenance/ScheduledBackup.h"
#include "maintenance/Stations.h"
#include "maintenance/czrz.h"
#include "maintenance/databackup.h"
#include "maintenance/databackupLogic.h"
#include "maintenance/datarestore.h"
#include "maintenance/sjql.h"
#include "maintenance/sjys.h"
#include "maintenance/ysgc.h"

#include <QTimer>
#include <QWidget>

namespace lanxi {

namespace maintenance {
namespace {

// Before the database is replaced or compacted the refresh stops and the datasets close.
ReopenSteps reopenSteps(Desk& d) {
    return {[&d] {
                // The timer is off from before the datasets close until ADOQ_xfxm is open again,
                // so no timed refresh reads a database that is being replaced or compacted.
                d.boards.setTimer(false);
                d.ctx.dm.closeAll();
            },
            [&d] {
                // The items grid shows its titles (and the bill it showed) again at once.
                d.ctx.dm.ADOQ_xfxm.open();
                d.boards.setTimer(true);
            }};
}

// The factories capture this to reach progress, so the object must stay at one address:
// wireMaintenance holds it through a unique_ptr and it must not be copied or moved.
struct Windows {
    explicit Windows(Desk& d)
        : progress(d.shelf, [&d] { return new TysgcForm(d.mainWindow); }),
          backup(d.shelf,
                 [&d] {
                     auto* f = new TbackupForm(d.ctx, d.programDir, d.mainWindow);
                     f->scheduledFolder = d.settings.backupFolder;
                     return f;
                 }),
          restore(d.shelf,
                  [&d, this] {
                      auto* f = new TrestoreForm(d.ctx, d.files, d.programDir, d.mainWindow);
                      f->reopen = reopenSteps(d);
                      f->progress = progress.get();
                      // Asked anew at each call, with the clock of that moment, so a restore that
                      // waits sees stations leave.
                      f->otherStations = [&d] {
                          return otherStations(d.ctx.db(), thisStation(), d.ctx.clock.now());
                      };
                      f->restored = [&d] { d.frame.backToLogin(); };
                      return f;
                  }),
          sjys(d.shelf,
               [&d, this] {
                   auto* f = new TsjysForm(d.ctx, *progress.get(), d.mainWindow);
                   f->reopen = reopenSteps(d);
                   return f;
               }),
          sjql(d.shelf,
               [&d, this] {
                   auto* f = new TsjqlForm(d.ctx, *progress.get(), d.programDir, d.mainWindow);
                   f->cleaned = [&d] { d.boards.readAnew(); };
                   return f;
               }),
          czrz(d.shelf, [&d] { return new TczrzForm(d.ctx, d.files, d.mainWindow); }) {}

    // Declared first because the factories of restore, sjys and sjql use it: members are built in
    // this order and destroyed in reverse, so progress outlives those three.
    Lazy<TysgcForm> progress;
    Lazy<TbackupForm> backup;
    Lazy<TrestoreForm> restore;
    Lazy<TsjysForm> sjys;
    Lazy<TsjqlForm> sjql;
    Lazy<TczrzForm> czrz;
};

// This station in the register every 30 seconds and at login.
void noteThisStation(Desk& desk) {
    const QString station = thisStation();
    // The station name is copied once, while the operator and the time are read at each call, so a
    // change of operator shows in the next note.
    const auto note = [&desk, station] {
        try {
            noteStation(desk.ctx.db(), station, desk.ctx.session.currentOperator,
                        desk.ctx.clock.now());
        } catch (const DbError&) {
            // The register is a courtesy to a later restore: a failed note waits for the next.
        }
    };
    // The main window owns the timer and is also the context of the connection, so the ticks end
    // with the window.
    auto* timer = new QTimer(desk.mainWindow);
    timer->setInterval(30000);
    QObject::connect(timer, &QTimer::timeout, desk.mainWindow, note);
    desk.frame.afterLogin.push_back(note);
    timer->start();
}

// Scheduled backups, checked every minute while the program runs and at login; a failure is
// told once a day.
void backUpOnSchedule(Desk& desk) {
    // A copy of the settings as they are now: later changes to them do not reach this schedule.
    // With an empty folder scheduledBackupDue always answers false.
    const BackupSchedule schedule{desk.settings.backupFolder, desk.settings.backupTime,
                                  desk.settings.backupKeepDays};
    // Shared, because the lambda is copied into both the timer connection and afterLogin, and the
    // two copies must agree on the day already told. It starts as a null date, which equals no
    // real day, so the first failure is told.
    auto failedOn = std::make_shared<QDate>();
    const auto scheduled = [&desk, schedule, failedOn] {
        const Context& ctx = desk.ctx;
        try {
            const Signer by = signerOf(ctx);
            const QString done = runScheduledBackup(ctx.db(), schedule, ctx.clock.now(), by);
            if (!done.isEmpty()) desk.frame.statusMessage(done, 10000);
        } catch (const DbError& e) {
            // Only the message is held back; the backup itself is tried again every minute. A
            // failure at 09:00 warns, the one at 09:01 returns here, and the first one of the next
            // day warns again.
            if (*failedOn == ctx.clock.today()) return;
            *failedOn = ctx.clock.today();
            ctx.prompter.warning(QStringLiteral("自动备份失败：%1").arg(e.message()));
        }
    };
    auto* timer = new QTimer(desk.mainWindow);
    timer->setInterval(60000);
    QObject::connect(timer, &QTimer::timeout, desk.mainWindow, scheduled);
    desk.frame.afterLogin.push_back(scheduled);
    timer->start();
}

}  // namespace
}  // namespace maintenance

void wireMaintenance(Desk& desk) {
    // What a killed backup left behind.
    maintenance::removeUnfinishedBackups(desk.settings.backupFolder.isEmpty()
                                             ? maintenance::defaultBackupFolder(desk.programDir)
                                             : desk.settings.backupFolder);
    // The menu handlers below keep a reference to this object, so it must live as long as they do;
    // the desk takes it over for that.
    auto& w = desk.keep(std::make_unique<maintenance::Windows>(desk));
    desk.frontDesk("menuSjbf", [&w] { w.backup->OpenBackup(); });
    desk.frontDesk("menuSjhf", [&w] { w.restore->OpenRestore(); });
    desk.frontDesk("menuSjys", [&w] { w.sjys->OpenCompact(); });
    desk.frontDesk("menuSjql", [&w] { w.sjql->OpenCleanUp(); });
    desk.frontDesk("menuCzrz", [&w] { w.czrz->ShowLog(); });
    maintenance::noteThisStation(desk);
    maintenance::backUpOnSchedule(desk);
}

}  // namespace lanxi
