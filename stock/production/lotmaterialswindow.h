#pragma once

#include "app/tfrmmodelo.h"
#include "stock/production/productionorders.h"

class QPushButton;
class QTabWidget;

// What a loading lot's production order makes and uses: the products sold in
// the lot, and the raw materials and unfinished products its order needs,
// listed and printed. The window of a generated order starts it; its twin
// for started orders only prints.
class LotMaterialsWindow : public TfrmModelo, public platform::Takes<ProductionLot>
{
    Q_OBJECT

public:
    platform::DBGrid *grdItens = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *tsMateriaPrima = nullptr;
    QWidget *tsInacabados = nullptr;
    platform::DBGrid *grdMateriaPrima = nullptr;
    platform::DBGrid *grdInacabados = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *btnSair = nullptr;
    platform::Query *qryItens = nullptr;
    platform::Query *qryMateriaPrima = nullptr;
    platform::Query *qryInacabados = nullptr;
    platform::Query *qryEndereco = nullptr;

    void prepare(const ProductionLot &lot) override;
    void SpeedButton1Click();
    void btnSairClick();
    // The three prints, each after its question.
    void printAll();

protected:
    struct Setup
    {
        const char *objectName;
        QString caption;
        QString button;
        bool starts = false;  // the window of a generated order starts it
        QString itemsSql;     // names :lote; columns codprod, descricao, qt[, secao]
        QString itemsTitle;
        int itemsQuantityTitle = 85;
        QString unfinishedTitle;
        QString rawTitle;
    };
    LotMaterialsWindow(QWidget *owner, const Setup &setup);

private:
    bool ask(const QString &question);
    void warn(const QString &text);
    void tellShortPieces(const QList<production::ShortPiece> &missing);
    QString lotTitle(const QString &title) const;
    Setup m_setup;
    ProductionLot m_lot;
    QString m_lotName;
};
