#pragma once

#include "app/reportwindow.h"

class QCheckBox;
class RefreshingCombo;

// The customers of every activity branch, or of one, in branch order; the
// name typed narrows the list to the names that begin with it.
class TfrmRelacaoClientePorRamo : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmRelacaoClientePorRamo(QWidget *owner = nullptr);

    QLineEdit *edtNome = nullptr;
    RefreshingCombo *cbRamo = nullptr;
    QCheckBox *chkRamo = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    platform::Query *qryRamo = nullptr;
    platform::Query *qryCliente = nullptr;

    void Pesquisar();
    void btnImprimirClick();

private:
    void loadBranches();
};
