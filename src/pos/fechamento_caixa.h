#pragma once
// The end of a shift on the automation sale screens: the totalizers read through the
// pump-automation program, the shift's pump movement written from them (the sub-cash 999 slice of
// the latest reading, in the fiscal and the cash sets) with its fuel sales posted to the forecourt
// cash ledger, the complementary coupon, and the move to the next shift (the forecourt release
// window, and the convenience one where the station sells both).
//
// A reading is written whole or not at all: the renumbering of the earlier slice, the new slice
// and its cash entries are one transaction, so a failed step leaves the shift as it was and the
// next reading posts the shift's sales once. The shift is always the release window's start
// (date and period), also when the closing runs after midnight.

#include "pos_services/lancamentos_venda.h"
#include "records/cLiberacaoDigitacao.h"

#include <QDate>
#include <QPointer>
#include <QString>
#include <QStringList>

class QDialog;

namespace kvt::pos {

class TelaVendaAutomacao;

// The fuel-sale posting name of the integration table.
QString NomeIntegracaoVendaCombustiveis();

// The pump movement and the fuel-sale posting of one totalizer reading.
class LancamentoEncerrantes {
public:
    // `formulario` names the screen in the audit trail.
    LancamentoEncerrantes(QString formulario, int quantidadeBicos);

    // The shift the reading belongs to.
    void setTurno(const QDate& data, int periodo)
    {
        data_ = data;
        periodo_ = periodo;
    }

    // The three steps in one transaction; every message is shown (and, with `auditoria`, each
    // failure of the pump rows audited) once the transaction has ended. True when the reading
    // was written; false leaves the database as it was.
    bool Grava(bool auditoria);

    // The steps, inside the caller's transaction; failures go to the message list.
    bool MudaSubCaixaAutomacao(const QDate& data, int periodo);
    void GravaMovimentoBombaAutomacao(bool auditoria);
    // Answers the result of the last cash entry it wrote (false when none).
    bool LoopIncluiMovBombaCaixa();

    const kvt::pos_services::Avisos& avisos() const { return avisos_; }
    bool falhou() const { return falhou_; }

private:
    void falha(const QString& texto, const QString& titulo);
    bool incluiVenda(const QString& nomeCombustivel, kvt::Currency valor);

    QString formulario_;
    int bicos_;
    QDate data_;
    int periodo_ = 1;
    kvt::pos_services::Avisos avisos_;
    QStringList auditorias_;
    bool falhou_ = false;
};

// The screen's side: the menu handlers' flow, the wait box and the release record it keeps.
class FechamentoCaixa {
public:
    explicit FechamentoCaixa(TelaVendaAutomacao& tela);
    ~FechamentoCaixa();

    void mnuFechamentoCaixa_Click();
    void mnuLancamentoEncerrante_Click();
    void mnuMudaProximoTurno_Click();
    void MostraAguarde(const QString& texto, bool mostra);
    void GravaLogEncerrantes();

    // One step of the forecourt window: the next period, the next day after the last period.
    // Answers whether the dates moved to the next day.
    static bool AvancaPeriodo(cLiberacaoDigitacao& l, int periodosPorDia);

private:
    enum class Leitura { Lida, Falhou, SemMarca };
    // The start of both menus: refused with a coupon open, the shift reloaded, the question.
    bool confirmaLeitura();
    // The totalizer reading of both menus; `fechamento`: the till closing (the program started again on failure).
    Leitura LeEncerrantes(bool fechamento);
    // The reading turned into the shift's movement; answers whether it was written.
    bool GravaLeitura(bool auditoria);
    // Advances the release windows; answers whether the forecourt one rolled to the next day.
    bool MudaPeriodo(bool pulaPeriodo);
    // The shift globals from the release record as it now stands, and the caption.
    void aplicaLiberacao();
    void ExcluiCartoesAbastecimento();
    void mostraModal(const QString& programa);
    void retomaVenda(bool novoCupom);

    TelaVendaAutomacao& tela_;
    cLiberacaoDigitacao liberacao_;
    bool liberacaoCarregada_ = false;
    QPointer<QDialog> aguarde_;
};

}  // namespace kvt::pos
