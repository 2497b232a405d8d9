#pragma once

#include "app/searchdialog.h"

class QGroupBox;
class QRadioButton;

// The product search of the sale screen: services or resale goods by the
// beginning of their description; the pick goes into the opener's product code.
class TfrmPesquisaProdutos : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmPesquisaProdutos(QWidget *owner = nullptr);

    QGroupBox *gbTipo = nullptr;
    QRadioButton *RadioButton1 = nullptr; // services
    QRadioButton *RadioButton2 = nullptr; // resale goods

protected:
    void bindSearch(const QString &text) override;
};
