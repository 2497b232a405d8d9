#pragma once

#include "app/searchdialog.h"

class QButtonGroup;
class QGroupBox;

// The supplier search of the species register: the pick goes into the
// species' card operator. "Filtros" chooses what the typed text is matched
// against: the legal name, the trade name or the CNPJ.
class TfrmProcFornecedor2 : public SearchDialog
{
    Q_OBJECT

public:
    explicit TfrmProcFornecedor2(QWidget *owner = nullptr);

    QGroupBox *rgFiltros = nullptr;
    QButtonGroup *filtros = nullptr;

    void search() override;
};
