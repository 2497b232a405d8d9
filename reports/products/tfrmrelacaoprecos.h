#pragma once

#include "app/reportwindow.h"

class RefreshingCombo;

namespace platform {
class RadioGroup;
}

// The price table: the items in it, of a kind, in stock or not, of one
// department or all, listed and printed whole or section by section.
class TfrmRelacaoPrecos : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmRelacaoPrecos(QWidget *owner = nullptr);

    QPushButton *btnListar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    RefreshingCombo *cbDepartamento = nullptr;
    QLabel *lblDepartamento = nullptr;
    platform::RadioGroup *rgTipo = nullptr;
    platform::RadioGroup *rgEstoque = nullptr;
    platform::RadioGroup *rgDepartamento = nullptr;
    platform::RadioGroup *rgSecao = nullptr;
    platform::RadioGroup *rgColocarEstoque = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    platform::Query *qryDepartamento = nullptr;
    platform::Query *qryTabelaPrecos = nullptr;
    platform::Query *qryImpressao = nullptr;

    void btnListarClick();
    void btnImprimirClick();
    void rgDepartamentoClick();
    platform::GraphicReport report() const;

private:
    void loadDepartments();
    // The conditions of the last "Listar", kept for the printout.
    QString m_conditions;
    QVariantMap m_values;
};
