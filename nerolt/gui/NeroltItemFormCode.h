#pragma once

#include "NeroltFormCode.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QTextEdit;
class TNeroltLink;

// What the offers and the catalogue windows share: the titles that the downloaded descriptor
// announces (at most MaxDescriptorItems), the selected item's description in a read-only
// viewer that loads nothing from outside, and "Zobacz", which hands the item's document to the
// desktop only when it is a document and not a program. Item i of the list (from 0) is item
// number i + 1 of the descriptor; with nothing selected the number is 0.
class TNeroltItemForm : public TNeroltForm
{
    Q_OBJECT
public:
    // stem is "$OFFER" or "$CATALOG"; name the prefix of the widgets' names.
    TNeroltItemForm(const QString &caption, const QString &helpText, const QString &stem,
                    const QString &name, QWidget *parent = nullptr);

    // The number of the selected item, 0 when none is.
    int SelectedItem() const;
    // The value of stem + suffix + the selected item's number + "=".
    QString ItemValue(const QString &suffix) const;

protected:
    void FormShow() override;
    // The selected item's description in the viewer; empty without one.
    void LoadItemText();
    // "Zobacz" enabled when the selected item has a document that may be opened.
    virtual void RefreshItemLinks();
    // Opens the selected item's document when it may be opened; the window stays open.
    void ViewItemDocument();
    void CloseWindow();

    QPlainTextEdit *m_help;
    QLabel *m_label;
    QComboBox *m_select;
    QTextEdit *m_text;
    TNeroltLink *m_view;
    TNeroltLink *m_close;

private:
    QString m_helpText;
    QString m_stem;
};

// Light yellow with blue text for a drop-down list, its closed box included.
void ApplyListColors(QComboBox *list);

// The document of an item, handed to the desktop's handler for documents when
// IsViewableDocument allows it. False when nothing was opened.
bool OpenItemDocument(const QString &name);
