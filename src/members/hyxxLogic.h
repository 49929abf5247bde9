#pragma once

#include "app/Context.h"

#include <QString>
#include <QStringList>

namespace lanxi {

// The member record window's fields as the operator sees them (dates as "yyyy-mm-dd" text).
struct MemberRecord {
    QString number;               // Edit1 "会员编号："
    QString name;                 // Edit2 "会员姓名："
    QString sex;                  // ComboBox1 "会员性别："
    QString birthday;             // DateEdit1 "出生日期："
    QString phone;                // Edit3 "联系电话："
    QString state;                // ComboBox2 "当前状态："
    QString cardKind;             // ComboBox3 "卡类型："
    QString level;                // ComboBox4 "会员等级："
    QString points;               // Edit4 "当前积分："
    bool passwordBox = false;     // CheckBox1
    QString password;             // Edit5 "设置卡密码："
    QString confirmation;         // Edit6 "确认卡密码："
    bool validityBox = false;     // CheckBox2
    QString validUntil;           // DateEdit2 "卡有效期至："
    bool storedDiscount = false;  // CheckBox3 "储值卡同时享受打折优惠"
    bool earnPoints = false;      // CheckBox4 "根据消费额自动增加会员积分"
    QString remark;               // Memo1 "备注："
    QString picturePath;          // the file behind Image1; empty for none
};

// Which of the record window's controls accept input.
struct MemberRecordEnabled {
    bool number = true;
    bool level = true;
    bool points = true;
    bool passwordBox = true;
    bool passwordFields = false;
    bool validUntil = false;
    bool storedDiscount = false;
};

// The field the window focuses after a refused save.
enum class MemberField { None, Number, Name, Phone, Birthday, Points, Password, ValidUntil };

// Longest member number, name and telephone the record window takes.
inline constexpr int memberTextLimit = 50;

// The member record window ("会员信息") in add or change mode.
class ThyxxLogic {
public:
    enum class Mode { Add, Change };

    explicit ThyxxLogic(const Context& ctx);

    static const QStringList& sexes();      // "男", "女"
    static const QStringList& states();     // "可用", "停用"
    static const QStringList& cardKinds();  // "折扣卡", "储值卡"
    const QStringList& levels() const { return m_levels; }

    // AddMember: an empty record preset to the first level and its initial points.
    void startAdd();
    // EditMember: the record of that member; false (nothing happens) when there is none.
    bool startEdit(const QString& number);

    // Reactions of the window.
    void chooseLevel(const QString& level);
    void chooseCardKind(const QString& kind);
    void setPasswordBox(bool ticked);
    void setValidityBox(bool ticked);
    void choosePicture(const QString& path);
    void clearPicture();
    // The picture to show: the path when the file exists, otherwise none.
    QString pictureToShow() const;

    // SaveMember ("保存"): true when written (the list is re-read and the window closes);
    // false after a message, with focus() naming the field to focus.
    bool save();

    Mode mode() const { return m_mode; }
    MemberRecord& record() { return m_record; }
    const MemberRecord& record() const { return m_record; }
    const MemberRecordEnabled& enabled() const { return m_enabled; }
    MemberField focus() const { return m_focus; }

private:
    void loadLevels();
    bool refuse(const QString& message, MemberField field);
    bool validate(int& points, QDate& birthday, QDate& validUntil);
    bool insert(int points, const QDate& birthday, const QDate& validUntil);
    bool update(const QDate& birthday, const QDate& validUntil);

    Context m_ctx;
    Mode m_mode = Mode::Add;
    MemberRecord m_record;
    MemberRecordEnabled m_enabled;
    QStringList m_levels;
    QDate m_storedValidUntil;  // change mode: the validity date the member had
    MemberField m_focus = MemberField::None;
};

}  // namespace lanxi
