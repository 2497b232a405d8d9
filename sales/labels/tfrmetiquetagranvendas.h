#pragma once

#include "app/handoffs.h"
#include "app/tfrmmodelo.h"
#include "platform/data/datasetmodel.h"
#include "platform/windowregistry.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class Query;
}

// Stages large price labels of a product of the sales order in hand: rows of
// the label work table, one a label (codfabricante 'G', the quantity typed in
// prunit), that the large-label printing prints. The rows are this workstation's: the window
// lists and removes only them, never what other workstations are preparing,
// and the large-label screen of this workstation prints them.
class TfrmEtiquetaGranVendas : public TfrmModelo, public platform::Takes<OrderLabels>
{
    Q_OBJECT

public:
    explicit TfrmEtiquetaGranVendas(QWidget *owner = nullptr);

    void prepare(const OrderLabels &labels) override;

    QLabel *lblNumVenda = nullptr;
    QPushButton *sbSair = nullptr;
    QLabel *lblProduto = nullptr;
    QLineEdit *edtQnt = nullptr;
    QPushButton *Button1 = nullptr; // "Inserir"
    QGroupBox *RadioGroup1 = nullptr;
    QButtonGroup *RadioGroup1Items = nullptr; // "Índice", "Reais"
    QGroupBox *RadioGroup2 = nullptr;
    QButtonGroup *RadioGroup2Items = nullptr; // "5", "10", "50", "100"
    platform::DBGrid *DBGrid1 = nullptr;
    QPushButton *btnGerar = nullptr; // "Imprimir Etiqueta": printed by the large-label screen
    QPushButton *BitBtn1 = nullptr;  // "Imp. Teste"

    platform::Query *qryEtiquetas = nullptr;
    platform::Query *qryProduto = nullptr;

    void RadioGroup2Click();
    void Button1Click();
    void sbSairClick();

private:
    void createControls();
    void layOut();
    void connectHandlers();
    QString standardQuantity() const;

    qint64 m_numped = 0;
    QString m_station;
};
