/*
 * Holds one member's record while it is edited, decides which fields may be changed, and writes it
 * to [会员信息]. startAdd() or startEdit() comes first: it sets the mode, the record and the enabled
 * flags that the later calls depend on. The choose and set methods keep dependent fields
 * consistent, for instance points with the level and passwords with the card kind. save() trims,
 * validates, then inserts or updates according to the mode, and leaves in m_focus the field that
 * caused a refusal. A change leaves number, level, points, password and balance as stored.
 */
#include "members/hyxxLogic.h"

#include "app/Action.h"
#include "db/Codes.h"
#include "db/DbError.h"
#include "db/Formats.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "members/MemberPassword.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace lanxi {

namespace {
QString dateText(const QDateTime& stored) {
    return stored.isValid() ? stored.date().toString(fmt::date) : QString();
}

QDate readDate(const QString& text) {
    return QDate::fromString(text.trimmed(), fmt::date);
}

bool memberExists(const Context& ctx, const QString& number) {
    return Query::scalar(ctx.db(),
                         QStringLiteral("SELECT count(*) FROM [会员信息] WHERE [会员编号]=:hybh"),
                         {{QStringLiteral("hybh"), number}})
               .toInt() > 0;
}

const QString duplicateMessage = QStringLiteral("该会员编号已存在！");
}  // namespace

ThyxxLogic::ThyxxLogic(const Context& ctx) : m_ctx(ctx) {}

const QStringList& ThyxxLogic::sexes() {
    static const QStringList all = {QStringLiteral("男"), QStringLiteral("女")};
    return all;
}

const QStringList& ThyxxLogic::states() {
    static const QStringList all = {code::memberUsable, code::memberBlocked};
    return all;
}

const QStringList& ThyxxLogic::cardKinds() {
    static const QStringList all = {code::cardDiscount, code::cardStored};
    return all;
}

void ThyxxLogic::loadLevels() {
    m_levels.clear();
    // The order matters beyond display: startAdd() takes the first level as the default for a new
    // member.
    Query q =
        m_ctx.dm.ADOQ_change(QStringLiteral("SELECT [会员等级] FROM [会员等级] ORDER BY [_seq]"));
    q.exec();
    while (q.next()) m_levels << q.text(QStringLiteral("会员等级"));
}

void ThyxxLogic::startAdd() {
    loadLevels();
    m_mode = Mode::Add;
    m_focus = MemberField::None;
    // Cleared so that a date kept from an earlier startEdit() cannot excuse a past date for a new
    // member.
    m_storedValidUntil = {};
    m_record = MemberRecord();
    m_record.sex = sexes().first();
    m_record.state = states().first();
    m_record.cardKind = cardKinds().first();
    m_record.birthday = QStringLiteral("1970-01-01");
    // 365 days, not a calendar year: a start on 2023-06-01 gives 2024-05-31, because a leap day
    // falls between.
    m_record.validUntil = m_ctx.clock.today().addDays(365).toString(fmt::date);
    m_enabled = MemberRecordEnabled();  // password fields, validity date and stored discount off
    // Stands when there are no levels; otherwise chooseLevel() replaces it with the first level's
    // initial points.
    m_record.points = QStringLiteral("0");
    if (!m_levels.isEmpty()) chooseLevel(m_levels.first());
}

// Returns false for an empty or unknown number and leaves the earlier record and mode untouched,
// since nothing is assigned until the row is found.
bool ThyxxLogic::startEdit(const QString& number) {
    if (number.isEmpty()) return false;
    Query q =
        m_ctx.dm.ADOQ_change(QStringLiteral("SELECT * FROM [会员信息] WHERE [会员编号]=:hybh"));
    q.bind(QStringLiteral("hybh"), number);
    q.exec();
    if (!q.next()) return false;
    loadLevels();
    m_mode = Mode::Change;
    m_focus = MemberField::None;
    MemberRecord r;
    r.number = q.text(QStringLiteral("会员编号"));
    r.name = q.text(QStringLiteral("会员姓名"));
    r.sex = q.text(QStringLiteral("性别"));
    r.birthday = dateText(q.dateTime(QStringLiteral("生日")));
    r.phone = q.text(QStringLiteral("电话"));
    r.state = q.text(QStringLiteral("当前状态"));
    r.cardKind = q.text(QStringLiteral("会员卡类型"));
    r.level = q.text(QStringLiteral("会员等级"));
    r.points = QString::number(q.integer(QStringLiteral("当前积分")));
    r.validityBox = !q.yesNo(QStringLiteral("永久会员"));
    // Kept apart from the record so that validate() can tell an expired date that was already
    // there from one newly entered.
    m_storedValidUntil = q.dateTime(QStringLiteral("有效日期")).date();
    r.validUntil = m_storedValidUntil.isValid()
                       ? m_storedValidUntil.toString(fmt::date)
                       : m_ctx.clock.today().addDays(365).toString(fmt::date);
    r.storedDiscount = q.yesNo(QStringLiteral("储值卡打折"));
    r.earnPoints = q.yesNo(QStringLiteral("消费积分"));
    r.remark = q.text(QStringLiteral("备注"));
    r.picturePath = q.text(QStringLiteral("照片"));
    m_record = r;

    // These fields are locked because update() does not write them. The stored password is not
    // loaded either, so both password texts stay empty and pass the match check.
    m_enabled.number = false;
    m_enabled.level = false;
    m_enabled.points = false;
    m_enabled.passwordBox = false;
    m_enabled.passwordFields = false;
    m_enabled.validUntil = r.validityBox;
    m_enabled.storedDiscount = r.cardKind != code::cardDiscount;
    return true;
}

// Points start at 0 and are replaced only if the level has a row, so an unknown level gives 0. The
// dataset is closed before the parameter is set, so that open() reads with the new level, and is
// closed again afterwards.
void ThyxxLogic::chooseLevel(const QString& level) {
    m_record.level = level;
    m_record.points = QStringLiteral("0");
    Dataset& ds = m_ctx.dm.ADOQ_hydjxx;
    ds.close();
    ds.setParam(QStringLiteral("hydj"), level);
    ds.open();
    if (!ds.isEmpty()) m_record.points = QString::number(ds.integer(QStringLiteral("初始积分")));
    ds.close();
}

void ThyxxLogic::chooseCardKind(const QString& kind) {
    m_record.cardKind = kind;
    const bool stored = kind == code::cardStored;
    m_enabled.storedDiscount = stored;
    if (!stored) m_record.storedDiscount = false;
    if (m_mode == Mode::Add) {
        // A new stored-value card gets a password by default.
        m_record.passwordBox = stored;
        m_enabled.passwordFields = stored;
        // insert() stores the password text without looking at passwordBox, so text left behind
        // would still become the card's password. Example for a new member: choosing the
        // stored-value kind ticks the box and opens the fields; going back to the discount kind
        // unticks it, locks them and empties both.
        if (!stored) {
            m_record.password.clear();
            m_record.confirmation.clear();
        }
    }
}

void ThyxxLogic::setPasswordBox(bool ticked) {
    // Ignores the call while the box is locked, as it is when changing a member.
    if (!m_enabled.passwordBox) return;
    m_record.passwordBox = ticked;
    m_enabled.passwordFields = ticked;
    if (!ticked) {
        m_record.password.clear();
        m_record.confirmation.clear();
    }
}

// Unticking keeps the date in the record: it is still written if it can be read, while 永久会员 is set
// to yes. Ticking the box again therefore brings back the same date.
void ThyxxLogic::setValidityBox(bool ticked) {
    m_record.validityBox = ticked;
    m_enabled.validUntil = ticked;
}

void ThyxxLogic::choosePicture(const QString& path) {
    if (!path.isEmpty()) m_record.picturePath = path;
}

void ThyxxLogic::clearPicture() {
    m_record.picturePath.clear();
}

// Only the display depends on the file being there. The record keeps its path, so saving a member
// whose photo cannot be found does not erase it.
QString ThyxxLogic::pictureToShow() const {
    const QString& p = m_record.picturePath;
    return !p.isEmpty() && QFileInfo(p).isFile() ? p : QString();
}

bool ThyxxLogic::refuse(const QString& message, MemberField field) {
    m_ctx.prompter.error(message);
    m_focus = field;
    return false;
}

// Reports only the first failure, in the order of the checks below, and expects texts already
// trimmed by save(). The out parameters are complete only when it returns true.
bool ThyxxLogic::validate(int& points, QDate& birthday, QDate& validUntil) {
    MemberRecord& r = m_record;
    const bool adding = m_mode == Mode::Add;
    if (r.number.isEmpty())
        return refuse(QStringLiteral("会员编号不能为空！"), MemberField::Number);
    if (adding && r.number == code::none)
        return refuse(QStringLiteral("会员编号不能为“*”！"), MemberField::Number);
    if (adding && r.number.size() > memberTextLimit)
        return refuse(QStringLiteral("会员编号不能超过%1个字符！").arg(memberTextLimit),
                      MemberField::Number);
    // Both entries are emptied, since there is no telling which of the two was mistyped.
    if (r.password != r.confirmation) {
        r.password.clear();
        r.confirmation.clear();
        return refuse(QStringLiteral("两次输入的密码不一致，请重新输入！"), MemberField::Password);
    }
    if (r.name.size() > memberTextLimit)
        return refuse(QStringLiteral("会员姓名不能超过%1个字符！").arg(memberTextLimit),
                      MemberField::Name);
    if (r.phone.size() > memberTextLimit)
        return refuse(QStringLiteral("联系电话不能超过%1个字符！").arg(memberTextLimit),
                      MemberField::Phone);
    birthday = readDate(r.birthday);
    if (!birthday.isValid() || birthday > m_ctx.clock.today())
        return refuse(QStringLiteral("出生日期不正确，请重新输入！"), MemberField::Birthday);

    points = 0;
    // Empty points count as 0 for a new member. In a change they are not checked, as update() does
    // not write them.
    if (adding && !r.points.isEmpty()) {
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
        if (!digits.match(r.points).hasMatch())
            return refuse(QStringLiteral("当前积分必须是整数！"), MemberField::Points);
        points = r.points.toInt();
    }

    validUntil = readDate(r.validUntil);
    // With the box off the date is not checked. With it on, a card that ran out on 2020-03-31 can
    // still have its phone changed in 2021, but moving its date to 2020-04-30 is refused. Today
    // itself is accepted.
    if (r.validityBox) {
        if (!validUntil.isValid())
            return refuse(QStringLiteral("卡有效期不正确，请重新输入！"), MemberField::ValidUntil);
        // A date already past is refused unless it is the one the member already had.
        if (validUntil < m_ctx.clock.today() && validUntil != m_storedValidUntil)
            return refuse(QStringLiteral("卡有效期不能早于今天！"), MemberField::ValidUntil);
    }
    return true;
}

bool ThyxxLogic::save() {
    m_focus = MemberField::None;
    MemberRecord& r = m_record;
    // Passwords are trimmed too, so " 12 " is stored as "12", and a number or name made only of
    // spaces becomes empty before the checks.
    for (QString* t :
         {&r.number, &r.name, &r.sex, &r.birthday, &r.phone, &r.state, &r.cardKind, &r.level,
          &r.points, &r.password, &r.confirmation, &r.validUntil, &r.remark, &r.picturePath})
        *t = t->trimmed();
    if (r.cardKind != code::cardStored) r.storedDiscount = false;

    int points = 0;
    QDate birthday, validUntil;
    if (!validate(points, birthday, validUntil)) return false;

    // Carries the reason out of the action, so that a taken number gets its own message and focus
    // instead of a plain failure.
    bool duplicate = false;
    const bool saved = runAction(m_ctx.db(), m_ctx.prompter, [&] {
        if (m_mode == Mode::Change) return update(birthday, validUntil);
        if (memberExists(m_ctx, r.number)) {
            duplicate = true;
            return false;
        }
        try {
            // Unwinding destroys this transaction before the handler runs, so the handler's
            // memberExists() asks after the failed attempt has ended. If the number is still free,
            // the insert failed for another reason and the error is passed on.
            Transaction attempt(m_ctx.db());
            insert(points, birthday, validUntil);
            attempt.commit();
        } catch (const DbError&) {
            // Another station took the number in the meantime.
            if (!memberExists(m_ctx, r.number)) throw;
            duplicate = true;
            return false;
        }
        return true;
    });
    if (duplicate) return refuse(duplicateMessage, MemberField::Number);
    if (!saved) return false;
    Dataset& list = m_ctx.dm.ADODS_hyxx;
    // An open member list is read again so that it shows the saved row; a closed one will read it
    // when it opens.
    if (list.isOpen()) list.requery();
    return true;
}

// Balance and total spending are fixed at 0 in the statement, and the registration date is today,
// so none of them comes from the window.
bool ThyxxLogic::insert(int points, const QDate& birthday, const QDate& validUntil) {
    const MemberRecord& r = m_record;
    Query q = m_ctx.dm.ADOQ_change(QStringLiteral(
        "INSERT INTO [会员信息] ([会员编号], [会员姓名], [性别], [会员卡类型], [储值卡余额], "
        "[储值卡打折], [会员等级], [当前积分], [消费积分], [累计消费金额], [密码], [生日], [电话], "
        "[登记日期], [当前状态], [永久会员], [有效日期], [备注], [照片]) VALUES (:hybh, :hyxm, "
        ":xb, "
        ":hyklx, 0, :czkdz, :hydj, :dqjf, :xfjf, 0, :mm, :sr, :dh, :djrq, :dqzt, :yjhy, :yxrq, "
        ":bz, "
        ":zp)"));
    q.bind(QStringLiteral("hybh"), r.number);
    q.bind(QStringLiteral("hyxm"), r.name);
    q.bind(QStringLiteral("xb"), r.sex);
    q.bind(QStringLiteral("hyklx"), r.cardKind);
    q.bind(QStringLiteral("czkdz"), r.storedDiscount);
    q.bind(QStringLiteral("hydj"), r.level);
    q.bind(QStringLiteral("dqjf"), points);
    q.bind(QStringLiteral("xfjf"), r.earnPoints);
    // The typed text is converted first and never bound as it is.
    q.bind(QStringLiteral("mm"), storedMemberPassword(r.password));
    q.bind(QStringLiteral("sr"), birthday);
    q.bind(QStringLiteral("dh"), r.phone);
    q.bind(QStringLiteral("djrq"), m_ctx.clock.today());
    q.bind(QStringLiteral("dqzt"), r.state);
    // The column means the opposite of the box: a ticked validity box stores "not permanent".
    q.bind(QStringLiteral("yjhy"), !r.validityBox);
    // An unreadable date, possible only while the validity box is off, is stored as NULL.
    q.bind(QStringLiteral("yxrq"), validUntil.isValid() ? QVariant(validUntil) : QVariant());
    q.bind(QStringLiteral("bz"), r.remark);
    q.bind(QStringLiteral("zp"), r.picturePath);
    q.exec();
    return true;
}

bool ThyxxLogic::update(const QDate& birthday, const QDate& validUntil) {
    const MemberRecord& r = m_record;
    Query q = m_ctx.dm.ADOQ_change(QStringLiteral(
        "UPDATE [会员信息] SET [会员姓名]=:hyxm, [性别]=:xb, [会员卡类型]=:hyklx, "
        "[储值卡打折]=:czkdz, [消费积分]=:xfjf, [生日]=:sr, [电话]=:dh, [当前状态]=:dqzt, "
        "[永久会员]=:yjhy, [有效日期]=:yxrq, [备注]=:bz, [照片]=:zp WHERE [会员编号]=:hybh"));
    q.bind(QStringLiteral("hyxm"), r.name);
    q.bind(QStringLiteral("xb"), r.sex);
    q.bind(QStringLiteral("hyklx"), r.cardKind);
    q.bind(QStringLiteral("czkdz"), r.storedDiscount);
    q.bind(QStringLiteral("xfjf"), r.earnPoints);
    q.bind(QStringLiteral("sr"), birthday);
    q.bind(QStringLiteral("dh"), r.phone);
    q.bind(QStringLiteral("dqzt"), r.state);
    q.bind(QStringLiteral("yjhy"), !r.validityBox);
    q.bind(QStringLiteral("yxrq"), validUntil.isValid() ? QVariant(validUntil) : QVariant());
    q.bind(QStringLiteral("bz"), r.remark);
    q.bind(QStringLiteral("zp"), r.picturePath);
    q.bind(QStringLiteral("hybh"), r.number);
    // No row changed means the member was deleted after startEdit() read it. The false return
    // makes save() fail with no field to focus, so the window stays open.
    if (q.exec() == 0) {
        m_ctx.prompter.error(QStringLiteral("该会员已不存在！"));
        return false;
    }
    return true;
}

}  // namespace lanxi
