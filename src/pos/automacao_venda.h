#pragma once
// The automation screens' side of the pump-automation link: the nozzle buttons drawn from the
// last unpaid fuelling of every nozzle and from the nozzles' live states (the automation timer),
// and the requests to the automation program through its request table or, for IONICS, through
// its request and reply files.
//
// A poll tick costs one statement for the fuellings (every fifth tick) and one for the states;
// the pictures are built once; a button is touched only when what it shows changed.

#include "platform/currency.h"
#include "records/cSolicitacaoFuncaoAutomacao.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <array>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class cCartaoAbastecimento;

namespace kvt::pos {

constexpr int kMaximoBicos = 32;

// The screen's slot of one nozzle: the unpaid fuelling shown on it.
struct SlotBico {
    int estado = 0;                // 0: no unpaid fuelling; 6: one waiting for payment
    int produto = 0;
    kvt::Currency valorUnitario;
    kvt::Currency quantidade;
    kvt::Currency valorTotal;      // net: [Valor Total] - [Valor do Desconto]
    int bico = 0;
    QDate data;
    QTime hora;
    QString tempoAbastecimento;
};

// The pictures of the nozzle buttons, read once from \VB5\KVT\ICONS\ of the current drive.
enum class FiguraBico { Livre, Pagar, Abastecendo, Abastecendo2, Erro };
QString NomeFiguraBico(FiguraBico f);

// Which unpaid fuellings the operator may see.
struct FiltroAbastecimento {
    bool caixaPistaIndividual = false;   // parameter "CAIXA DE PISTA INDIVIDUAL"
    int nivelAcesso = 1;                 // the logged-in user's level; 1 sees every attendant's
    int funcionario = 0;                 // the operator's employee code
};

class AutomacaoBicos {
public:
    AutomacaoBicos(std::vector<QPushButton*> botoes, std::vector<QLabel*> valores);

    // `IniciaAutomacao`: the slots emptied and the step counter back to 0.
    void inicia(int quantidadeBicos);
    void setQuantidadeBicos(int n) { bicos_ = n; }
    int quantidadeBicos() const { return bicos_; }
    void setFiltro(const FiltroAbastecimento& f) { filtro_ = f; }

    // The TimerAutomacao tick: the fuellings re-read on one tick in five, the buttons redrawn on
    // every tick.
    void Timer();
    // Asked at step 1 when no coupon is open: runs the daylight-saving change when it is due.
    std::function<void()> verificaHorarioVerao;

    void AtualizaBombasAbastecimento();
    void AutomacaoMostraBicos();

    const SlotBico& slot(int indice) const { return slots_[size_t(indice)]; }
    // A fuelling taken by the screen leaves its nozzle (slot and value label) at once.
    void esvaziaSlot(int indice);
    int passo() const { return passo_; }

private:
    struct Vista {
        FiguraBico figura = FiguraBico::Livre;
        QString dica;
        QString valor;
        bool mostrada = false;
        bool operator==(const Vista& o) const
        {
            return mostrada == o.mostrada && figura == o.figura && dica == o.dica && valor == o.valor;
        }
    };
    void mostra(int i, const Vista& v);

    std::vector<QPushButton*> botoes_;
    std::vector<QLabel*> valores_;
    std::array<SlotBico, kMaximoBicos> slots_{};
    std::array<QString, kMaximoBicos> rotulos_{};   // value label as the last read left it
    std::array<Vista, kMaximoBicos> vistas_{};      // what each button shows now
    FiltroAbastecimento filtro_;
    int bicos_ = 8;
    int passo_ = 0;
    int marcaErro_ = 0;
};

// The automation program's settings file of the configured brand (key "Marca da Automacao");
// "" without an automation program. Sets `marca`.
QString ArquivoAutomacaoIni(QString& marca);

// The automation program's answer to a request as the status line shows it: its fields, without
// their separators ("OK|@|" is "OK", "ERRO|@|BICO OCUPADO|@|" is "ERRO - BICO OCUPADO").
QString TextoDoRetornoAutomacao(const QString& retorno);

// The requests to the automation program.
class AutomacaoPedidos {
public:
    // The screen's message label shows the progress of a wait; `formulario` names the screen in
    // the audit trail.
    AutomacaoPedidos(QLabel* mensagem, QString formulario);

    void setMarca(const QString& marca) { marca_ = marca; }
    const QString& marca() const { return marca_; }
    void setQuantidadeBicos(int n) { bicos_ = n; }
    // Each 500 ms pause of a wait: by default lets window messages run while the time passes.
    std::function<void(int ms)> pausa;

    // One request through the request table; `cartao` is the badge loaded by the caller for
    // "INCLUI CARTAO RFID".
    bool ComunicaAutomacaoVarnetoBD(const QString& comando, const QString& parametro,
                                    cCartaoAbastecimento* cartao = nullptr);
    // One request through the IONICS files.
    bool ComunicaAutomacaoIonics(const QString& comando, const QString& parametro);
    // Starts the brand's program and waits until it answers (COMPANY, HOROUSTECH, EZTECH).
    void AbreProgramaAutomacao();

    bool AtualizaTabelaSolicitacaoAutomacao(const QString& comando, const QString& parametro);
    bool AguardaServicoAutomacao();
    bool AguardaRetornoAutomacao(int limiteSegundos);
    int nsu() const { return nsu_; }

private:
    void espera(int ms);
    void mostraSituacao();

    QLabel* mensagem_;
    QString formulario_;
    QString marca_;
    int bicos_ = 8;
    int nsu_ = 0;
    cSolicitacaoFuncaoAutomacao solicitacao_;
};

}  // namespace kvt::pos
