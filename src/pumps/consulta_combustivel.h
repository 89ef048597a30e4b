#pragma once
// The lookups of the fuel records by one condition on any column: pump movements
// (`consulta_movimento_bomba`), calibrations and transfers (`consulta_movimento_afericao`) and
// tank measurements (`consulta_medicao_combustiveis`). One screen configured per member: its
// table for the logged-in user, the columns shown, their order and the fields answered in the
// parameter string. Only the current company's rows are listed; each member keeps its own last
// condition.

#include "shell/kvt_tela_pesquisa.h"

#include <QString>

namespace kvt::pumps {

class consulta_combustivel : public kvt::shell::TelaPesquisa {
    Q_OBJECT
public:
    enum class Membro { MovimentoBomba, MovimentoAfericao, MedicaoCombustiveis };
    explicit consulta_combustivel(Membro membro, QWidget* parent = nullptr);

    QTableWidget* MSFlexGrid1;

    const QString& tabela() const { return tabela_; }

private:
    QString tabela_;
};

}  // namespace kvt::pumps
