#pragma once

#include "app/handoffs.h"
#include "app/tfrmmodelo.h"

class QLabel;
class QPushButton;
class QTabWidget;

// What a production sheet needs, read from its lines through the bills of
// materials: its finished products, their unfinished products and their raw
// materials, each listed and printed. One window per model.
class MaterialsWindow : public TfrmModelo, public platform::Takes<ProductionSheetInHand>
{
    Q_OBJECT

public:
    QLabel *lblTitulo = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *tsProdutoFinal = nullptr;
    QWidget *tsInacabados = nullptr;
    QWidget *tsMateriaPrima = nullptr;
    platform::DBGrid *grdProdutoFinal = nullptr;
    platform::DBGrid *grdInacabados = nullptr;
    platform::DBGrid *grdMateriaPrima = nullptr;
    QPushButton *btnMateriaPrima = nullptr;
    QPushButton *btnProdInacabado = nullptr;
    QPushButton *btnProdFinal = nullptr;
    QPushButton *btnSair = nullptr;
    platform::Query *qryProdutoFinal = nullptr;
    platform::Query *qryInacabados = nullptr;
    platform::Query *qryMateriaPrima = nullptr;

    void prepare(const ProductionSheetInHand &sheet) override;
    void btnMateriaPrimaClick();
    void btnProdInacabadoClick();
    void btnProdFinalClick();
    void btnSairClick();

protected:
    struct Setup
    {
        const char *objectName;
        QString caption;
        QString finishedSql;   // names :codproducao; columns codigo, descricao, unidade, qt
        QString unfinishedSql;
        QString rawSql;
    };
    MaterialsWindow(QWidget *owner, const Setup &setup);

private:
    void warn(const QString &text);
    Setup m_setup;
};
