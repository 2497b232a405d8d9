#pragma once

#include "app/searchdialog.h"

class QButtonGroup;
class QGroupBox;

// The product search of the sales to employees: services (not for resale)
// or goods, by the beginning of the description.
class TfrmPesqProduto : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmPesqProduto(QWidget *owner = nullptr);

    enum Kind { Servicos = 0, Mercadorias = 1 };
    QGroupBox *RadioGroup1 = nullptr;
    QButtonGroup *tipos = nullptr;

protected:
    void bindSearch(const QString &text) override;
};
