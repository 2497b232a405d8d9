#pragma once

#include "app/tfrmmodelo.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"

class QComboBox;
class QPushButton;
namespace platform {
class RadioGroup;
struct GraphicReport;
}

// "Relação de Inventário": the counting sheets of a department, its products
// section by section with a ruled space to write the counted quantity.
class TfrmRelInventario : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmRelInventario(QWidget *owner = nullptr);

    QComboBox *cbDepartamento = nullptr;
    platform::RadioGroup *rgEstoque = nullptr;    // "Somente itens com estoque?"
    platform::RadioGroup *rgForaLinha = nullptr;  // "Incluir intens fora de linha?"
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    platform::Query *qryProdutos = nullptr;
    platform::Query *qrySecoes = nullptr;
    platform::Query *qryDepartamentos = nullptr;

    void search();
    void btnImprimirClick();
    // The sheets as they print, over the products read.
    platform::GraphicReport report() const;
};
