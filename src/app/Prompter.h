#pragma once

#include <QString>
#include <QStringList>

namespace lanxi {

// The message boxes of the front desk ("提示信息"), as the logic sees them. Windows pass
// one that shows real boxes; tests script the answers and read the texts.
class Prompter {
public:
    virtual ~Prompter() = default;
    virtual void error(const QString& text) = 0;        // refusals and wrong input
    virtual void warning(const QString& text) = 0;      // notices
    virtual void information(const QString& text) = 0;  // plain confirmations of success
    virtual bool question(const QString& text) = 0;     // OK/Cancel; true for OK
};

// Records every message; answers questions from a script (default OK).
class ScriptedPrompter final : public Prompter {
public:
    struct Message {
        QString kind;  // "error", "warning", "information", "question"
        QString text;
    };
    void error(const QString& t) override { m_messages.push_back({QStringLiteral("error"), t}); }
    void warning(const QString& t) override {
        m_messages.push_back({QStringLiteral("warning"), t});
    }
    void information(const QString& t) override {
        m_messages.push_back({QStringLiteral("information"), t});
    }
    bool question(const QString& t) override {
        m_messages.push_back({QStringLiteral("question"), t});
        if (m_answers.isEmpty()) return m_defaultAnswer;
        return m_answers.takeFirst();
    }

    void answer(bool ok) { m_answers.push_back(ok); }
    void setDefaultAnswer(bool ok) { m_defaultAnswer = ok; }
    const QList<Message>& messages() const { return m_messages; }
    QStringList texts() const {
        QStringList out;
        for (const auto& m : m_messages) out << m.text;
        return out;
    }
    QString last() const { return m_messages.isEmpty() ? QString() : m_messages.last().text; }
    QString lastKind() const { return m_messages.isEmpty() ? QString() : m_messages.last().kind; }
    void clear() { m_messages.clear(); }

private:
    QList<Message> m_messages;
    QList<bool> m_answers;
    bool m_defaultAnswer = true;
};

}  // namespace lanxi
