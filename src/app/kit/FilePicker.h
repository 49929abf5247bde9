#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace lanxi {

// The file and folder pickers as windows see them; the program passes QtFilePicker, tests
// a ScriptedFilePicker that answers from a list. An empty answer means "cancelled".
class FilePicker {
public:
    virtual ~FilePicker() = default;
    virtual QString openFile(QWidget* parent, const QString& caption, const QString& dir,
                             const QString& filter) = 0;
    virtual QString saveFile(QWidget* parent, const QString& caption, const QString& dir,
                             const QString& filter) = 0;
    virtual QString existingDirectory(QWidget* parent, const QString& caption,
                                      const QString& dir) = 0;
};

class QtFilePicker final : public FilePicker {
public:
    QString openFile(QWidget* parent, const QString& caption, const QString& dir,
                     const QString& filter) override;
    QString saveFile(QWidget* parent, const QString& caption, const QString& dir,
                     const QString& filter) override;
    QString existingDirectory(QWidget* parent, const QString& caption, const QString& dir) override;
};

// Answers each call with the next scripted path (empty when the script is used up) and
// records the captions asked.
class ScriptedFilePicker final : public FilePicker {
public:
    void answer(const QString& path) { m_answers.push_back(path); }
    const QList<QString>& captions() const { return m_captions; }

    QString openFile(QWidget*, const QString& caption, const QString&, const QString&) override {
        return next(caption);
    }
    QString saveFile(QWidget*, const QString& caption, const QString&, const QString&) override {
        return next(caption);
    }
    QString existingDirectory(QWidget*, const QString& caption, const QString&) override {
        return next(caption);
    }

private:
    QString next(const QString& caption) {
        m_captions.push_back(caption);
        return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
    }
    QList<QString> m_answers;
    QList<QString> m_captions;
};

}  // namespace lanxi
