#pragma once

#include "NeroltItemFormCode.h"

// The catalogue window: the publication catalogues that the check downloaded, each with its
// description and its document.
class TNeroltCatalogForm : public TNeroltItemForm
{
    Q_OBJECT
public:
    explicit TNeroltCatalogForm(QWidget *parent = nullptr);

    QPlainTextEdit *NeroltCatalogHelp;
    QLabel *NeroltCatalogLabel;
    QComboBox *NeroltCatalogSelect;
    QTextEdit *NeroltCatalogText;
    TNeroltLink *NeroltCatalogView;
    TNeroltLink *NeroltCatalogClose;

    void LoadCatalogText();

    void NeroltCatalogSelectChange();
    void NeroltCatalogViewImageClick();
    void NeroltCatalogCloseImageClick();
};
