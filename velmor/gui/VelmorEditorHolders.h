#pragma once

#include <QByteArray>
#include <QWidget>

class QLabel;

// A stand-in for the preparation sheet while its editing is not available: it shows how much
// the sheet holds and gives it back unchanged, so that a template or an assessment passes
// through the editor without losing it. It offers the calls the editor makes on the sheet.
class SheetHolder : public QWidget
{
    Q_OBJECT
public:
    explicit SheetHolder(QWidget *parent = nullptr);
    void ClearSheet() { SetSheet({}); }
    // A missing file leaves the sheet empty and counts as success.
    bool LoadSheet(const QString &folder);
    bool SaveSheet(const QString &folder, QString *error = nullptr);
    bool SetSheet(const QByteArray &rtf);
    QByteArray Sheet() const { return rtf; }
    // The sheet counts as holding text while it holds any bytes.
    qint32 TextLength() const { return qint32(qMin<qsizetype>(rtf.size(), 0x7fffffff)); }
    void SetReadOnly(bool readOnly);
    bool IsModified() const { return modified; }
    void SetModified(bool m) { modified = m; }
    void UpdateEditorToolButtons();

signals:
    void UpdateOkButtons();

private:
    QByteArray rtf;
    QLabel *label;
    bool modified = false;
};
