#pragma once

#include "app/tfrmmodelo.h"
#include "platform/data/datasetmodel.h"
#include "sales/labels/labelrows.h"

#include <QList>

class QAction;
class QMenu;
class QPushButton;

namespace platform {
class Query;
}

// What the two label screens share: the header's "Novo", "Cancelar" and
// "Sair [ESC]", the grid of the products collected with its "Excluir", and
// "Imprimir". The rows are this workstation's: the window lists, prints and
// empties only them, and lists, prints and removes by product only those of
// its own kind of label.
class LabelWindow : public TfrmModelo
{
    Q_OBJECT

public:
    QPushButton *btnNovo = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSair = nullptr; // "Sair [ESC]"
    platform::DBGrid *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Excluir1 = nullptr;
    QPushButton *btnImprimir = nullptr;

    platform::Query *qryEtiquetas = nullptr;

    void Excluir1Click();
    void btnSairClick();

protected:
    LabelWindow(QWidget *owner, labels::Kind kind);

    void createCommonControls(const QList<platform::GridColumn> &columns);
    void connectCommon();
    // The entry controls and "Cancelar" on while collecting, "Novo" off.
    void setCollecting(bool collecting, const QList<QWidget *> &entry);
    virtual void readGrid() = 0;

    const QString m_station;
    const labels::Kind m_kind;
};
