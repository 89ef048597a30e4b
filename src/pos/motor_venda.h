#pragma once
// The sale engine of the three forecourt sale screens: the typed-items screen
// `movimento_cupom_fiscal` (M) and the automation screens `movimento_cupom_fiscal_auto` (A) and
// `Movimento_Nfce_Auto` (N). One engine holds a screen's settings, its fiscal printer's state, the
// current coupon and the operator at the till; where the screens differ the difference is an
// entry of the screen's policy (PoliticaVenda), never a second copy of the routine.
//
// The engine talks to the user only through the ui layer's message boxes; what it needs of the
// screen's controls (the sub-stock list, the focus, the login frame) it asks through the screen's
// hooks (GanchosTela), so it can run and be tested without a screen.

#include "fiscal/kvt_fiscal.h"
#include "platform/currency.h"
#include "pos_services/lancamentos_venda.h"
#include "pos_services/terminal_caixa.h"
#include "records/cMovimentoCupomFiscal.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <functional>
#include <map>
#include <memory>

class cFuncionario;
class cUsuario;
class cParametro;

// The TEF mode passed to every TEF request (from the screen's company configuration) and the TEF
// transaction number of the current card operation.
extern int gParametroTef;
extern int gIdentificacaoTef;

namespace kvt::pos {

enum class TipoTela { Manual, Automacao, Nfce };

// What sets the three screens apart. Each field is one difference of the sale flow.
struct PoliticaVenda {
    TipoTela tela;
    QString formulario;               // form name (audit, opener)
    QString legenda;                  // caption at load
    QString legendaIdentificacao;     // caption while the employee code has the focus
    QString prefixoLegendaCupom;      // caption of a coupon in progress, before the operator
    bool manual;                      // the typed-items screen
    bool semImpressoraItens;          // N: no item or coupon number goes to a printer
    int modoTefPadrao;                // TEF mode without a company configuration
    int periodosPadrao;               // periods a day without a configuration
    bool ecfPeloIP;                   // M: the ECF is found by address and must exist
    bool leCamposManual;              // M's settings: island, short closing, period word, shop mode ...
    bool leParametrosAutomacao;       // A/N's settings: discount blocked, credit, linked document ...
    bool bematechCompartilhavel;      // M: the Bematech printer may be shared
    bool ordemBematechDaLinha;        // A: an open coupon's next order is the line's + 1 (Bematech, none)
    bool logaChamadasBematech;        // A: every Bematech call goes to the ECF log
    bool avisaCupomExistente;         // M, A: "Cupom Fiscal Existente!" on a used key
    bool pagaCupomAbertoQuick;        // M pays a QUICK coupon left open, A/N cancel it
    bool elginNaCarga;                // M: Elgin coupon left open / day closed handled at load
    bool mapaResumoDoUltimoEcf;       // M: a new sheet follows the last earlier sheet of the printer
    bool mapaResumoQuickElgin;        // M reads the Z data of QUICK and Elgin printers too
    bool chamaBematechNaAtivacao;     // M, A: port open and flags at activation (N only logs)
    int intervaloStatus;              // Timer2 at load
    int intervaloStatusReligado;      // Timer2 when switched on again
    int intervaloAutomacao;           // TimerAutomacao from the screen's start (0: no such timer)
    unsigned camposPagamento;         // columns AlterarFormaPagamento writes at closing
};
const PoliticaVenda& politica(TipoTela tela);

// Settings of a screen (section CUPOM FISCAL, named parameters, company configuration).
struct ConfiguracaoVenda {
    QString serieEcf;
    QString ipForcado;
    int casasDecimaisQuantidade = 3;
    int numeroEcf = 1;
    int ilha = 1;
    int modoTef = 1;
    bool tefNoFechamento = false;
    bool fechamentoCurto = false;
    bool flagTef = false;
    int numeroTef = 8;
    bool servicosListados = true;     // products of unit "SRV" listed
    int periodosPorDia = 1;
    int bicos = 8;
    QString opcoesSistema;            // the company's option string
    bool atualizaEstoque = false;
    bool validaEstoque = false;
    bool validaSubEstoque = false;
    bool senhaAposCupom = true;
    QString nomePeriodo;
    QString legendaMudaPeriodo;       // caption of btnMudaPeriodo
    QString dicaMudaPeriodo;          // its tool tip
    QString tipoVenda;                // "Tipo de Venda"
    bool modoLoja = false;
    int tipoLiberacao = 2;            // kind of the release window read
    QString origemEcf;                // "ECF01"
    Currency quantidadeMaximaCombustivel = 1000;
    Currency quantidadeMaximaProduto = 100;
    bool exigeNcm = true;
    int grupoValorTotal = 0;
    bool descontoEspecialCliente = false;
    bool bloqueiaDesconto = false;
    int restringeVendaCredito = 6;
    bool docVinculadoNota = true;
    int viasDocVinculado = 1;
    int viasDocVinculadoRestaurar = 0;
    bool programacaoHorario = false;  // a Z and daylight-saving schedule exists
    QString dicaMensagem;             // tool tip of lbl_mensagem
    // Read by the load handlers.
    int linhasEntreCv = 2;
    bool caixaPistaIndividual = false;
    bool geraCaixaDinheiro = false;
    bool geraCaixaChequeVista = false;
    int portaLeitorRfid = 0;
    bool notificacaoPeriodica = false;
    QString marcaAutomacao;
    int nivelReducaoZ = 0;            // "ECF: Liberar Reducao Z Nivel" (0 when missing)
};

// The fiscal-printer state of a screen, read when it loads.
struct EstadoEcf {
    MarcaEcf marca = MarcaEcf::Nenhuma;
    QString textoMarca;
    bool demonstracao = false;
    bool imprimeDepartamento = false;
    bool instalada = false;
    bool compartilhada = false;
    QString unidade;                  // drive of the computer that holds a shared printer
    QString nomeComputador;
    bool truncamento = false;
    bool online = false;              // set by the printer programming
    bool verificaZPendente = false;   // A, N: the pending-Z check is due
    int retornoBematech = 0;
    int ack = 0, st1 = 0, st2 = 0;
    QString erroDaruma;
    // The closing step the printer refused, in the brand's words (empty: none told).
    QString recusaFechamento;
};

// The current coupon.
struct CupomAtual {
    QString estado = QStringLiteral("F");   // "A" while a coupon is open
    int numero = 0;
    int ordem = 1;
    QDate data;
    QDate dataImpressora;
    QTime hora;
    QDateTime inicio;                      // A: the moment its number was read
    Currency total, totalDesconto;
    // A, N: the price difference of the fuellings unloaded with the discount option ticked, read
    // by the closing print and reset to 0 by the closing after it.
    Currency descontoDescarregamento;
    // The start of closing already on the printer (the subtotal's discount, then the credit
    // note's surcharge): a closing tried again, or after the loyalty card's discount, never sends
    // them twice.
    bool descontoSubtotalEnviado = false;
    bool acrescimoSubtotalEnviado = false;
    bool aberto() const { return estado != QLatin1String("F"); }
};

// The card operations of a screen, kept between calls: the card found in the last approved reply
// and what the closing and the card functions remember.
struct EstadoTef {
    int codigoCartao = 0;                          // Cartao_Credito.Codigo; 0: not identified
    QString nsu;
    QString autorizacao;
    QString vencimento = QStringLiteral("00:00:00");   // due date text of a TEFVARNETO reply
    bool cartaoCorreios = false;                   // A, N: a FITCARD reply naming CORREIOS GOIAS
    bool ultimaResposta = false;                   // answer of the last TEF operation
    Currency valorVenda;                           // the purchase being paid by card
    // MontaItensCupom's Ticket Car Smart item list and the printer's non-fiscal operation counter.
    QString itensCupom;
    QString contadorNaoFiscal;
    // The card found in the register (its fee and days to credit) and the approved transaction the
    // closing confirms once the payment is written (0: none pending).
    QString nomeCartao;
    Currency taxaCartao;
    int diasVencimentoCartao = 0;
    int transacaoAprovada = 0;
};

// The operator identified at the till (the session user is kept apart and restored).
struct Operador {
    int codigo = 0;                 // employee code
    QString nome;
    int usuario = 0;                // his user
    QString nomeUsuario;
    int nivel = 0;
    QString cargo;
    bool identificado() const { return codigo > 0; }
};

// What the engine asks of its screen.
struct GanchosTela {
    std::function<void()> mostraIdentificacao;        // MostraIdentificacaoFuncionario
    std::function<void(int)> escolheSubEstoque;       // list index (0, 1) or -1 for none
    std::function<int()> quantidadeSubEstoques;
    std::function<void(const QString&)> foca;         // a control by name
    std::function<void(const QString&)> focaRecusado;  // a control a check refused, its text selected
    std::function<void()> abreFechamento;             // AbreFechamentoCupom / MostraFechamentoCupom
    std::function<void(const QString&)> mostraLegenda;
    std::function<void()> limpaCampos;                // LimpaCamposCupom / LimpaCamposItem
    std::function<void(const cMovimentoCupomFiscal&)> mostraCupomExistente;   // ExisteCupom's fields
    std::function<void()> fechaTela;                  // the screen closes quietly
    std::function<void()> cupomPreparado;             // end of NovoCupom: the coupon open or not
    // M: the coupon header as the printer gave it (txt_numero_cupom, msk_data, txt_ordem, msk_hora)
    // and the period chosen for it (cbo_periodo's entry by index, -1: none).
    std::function<void()> mostraCabecalho;
    std::function<void(int)> escolhePeriodo;
};

class MotorVenda {
public:
    explicit MotorVenda(TipoTela tela);
    ~MotorVenda();

    const PoliticaVenda& pol() const { return *pol_; }
    ConfiguracaoVenda cfg;
    EstadoEcf ecf;
    CupomAtual cupom;
    Operador operador;
    GanchosTela ganchos;
    EstadoTef tef;
    int tipoMovimento = 2;          // cash type of the sale
    int periodoVenda = 1;           // A, N: period of the coupon
    QString codigoDigitado;         // employee code typed in the login frame
    bool fechamentoSilencioso = false;
    bool encerrando = false;        // the program is ending (a start check failed)
    int numeroNFCe = 0;             // N: the NFC-e number drawn for the last request
    // The main window's group-portal check: on at load when the station asks for it, off while a
    // coupon's items are printed, on again once the coupon is closed or the screen closes.
    void LigaVerificacaoZUQ();
    void DesligaVerificacaoZUQ();
    void RestauraVerificacaoZUQ();
    // The session's user, put back when the screen closes.
    void guardaUsuarioSessao();
    void restauraUsuarioSessao();

    // --- Settings
    // CarregaConfiguracaoEcf; false when the manual screen has no ECF for this computer (the
    // message has been shown and the program is ending).
    bool CarregaConfiguracaoEcf();
    void LeParametrosCarga();
    bool reducaoZLiberada() const;
    // The installation's company name that passes the company test of the typed-items screen.
    QString NomeEmpresaSemTeste() { return parametroTexto(QStringLiteral("NomeEmpresaSemTeste")); }   // the Redução Z functions for the current access level

    // --- Fiscal printer (ecf_venda.cpp)
    void GravaPortaBemafi();
    void TestaCupomDemonstracao();
    void ImprimeProgramaFormaPagamento();
    void VerificaReducaoZPendente();
    // A QUICK coupon found open (the start, the operator's login): cancelled on the printer, and
    // then its records: its lines cancelled with what they posted and every fuelling it took
    // unpaid again. False when the printer did not cancel it (its records stay as they are).
    bool CancelaCupomAbertoQuick();
    // `aposReducao`: right after a Redução Z of this screen, the sheet of that Z is written even
    // when yesterday's sheet exists.
    void GravaMapaResumoReducaoZ(bool aposReducao = false);
    void TestaEncerramentoCupomFiscal();
    void AlteraFormaPagamentoCupom();
    // Load steps 10 and 11: a coupon left open on a QUICK, Elgin or Daruma printer. False when the
    // program must end (an Elgin day already closed).
    bool FechaCupomAbertoNaCarga();
    // The coupon the start closed in cash on the printer (0: none), whose payment the screen then
    // books as its cash closing would.
    int cupomFechadoNaCarga = 0;
    // Mecaf: a coupon left open on the printer by a cut, cancelled with its lines (also when a
    // cut came between the two).
    void CancelaCupomMecafDeixadoAberto();
    bool TestaImpressoraBematech();
    QString TestaConsistenciaCupom();
    void RetornoErroDaruma();
    void ImprimeReducaoZ();
    QString BuscaNumeroCupomEcf();
    // Whether the load may go on with this printer (message and end of the program otherwise).
    bool ImpressoraResponde();

    // --- Movement type and release window
    void DefineTipoVenda(int codigoGrupo);
    void BuscaLiberacaoPeriodo();        // A, N
    void BuscaLiberacaoDigitacao();      // M
    // Before an item is saved; dataCupom and periodoTexto are the coupon's date and period.
    bool VerificaLiberacaoDigitacao2(const QDate& dataCupom, const QString& periodoTexto);
    bool CriaAberturaCaixa(int tipo, int periodo);
    // What the postings routines need of this screen (island, cash type, printer, settings).
    kvt::pos_services::ContextoVenda contextoPostagens() const;

    // --- Operator identification
    enum class ResultadoEmpregado { Encontrado, NaoCadastrado, Inativo, SemUsuario };
    ResultadoEmpregado LocalizaFuncionario(int codigo);
    // The password typed for the employee found; counts and audits failures. True identifies.
    // The failures of an employee are counted for as long as the screen is open, whatever is
    // typed or chosen between them; at the limit his password is no longer checked.
    bool ConfereSenhaOperador(const QString& digitada);
    int tentativasSenha() const;
    static constexpr int kTentativasSenha = 3;
    // Makes the employee found the operator and the program's current user.
    void IdentificaOperador(int codigoEmpregado, const QString& nome);
    // Clears the employee found (a new code must be typed).
    void EsqueceFuncionario();
    bool funcionarioEncontrado() const;
    QString nomeFuncionarioEncontrado() const;
    QString senhaArmazenada() const;

    // --- Coupon
    // NovoCupom of the screen: false when the printer did not answer (the login frame is back).
    bool NovoCupom();
    bool BuscaDados();
    bool ExisteCupom();
    bool BuscaRegistro(int numero, const QDate& data, int ordem);
    // The stale-line check: a key already used moves the number on; nothing is deleted.
    void VerificaCupomExistente();
    void CorrigeFormaPagamentoZerada();
    cMovimentoCupomFiscal& linha() { return *linha_; }

    // --- Status line
    void defineStatus(const QString& instrucao) { status_.define(instrucao); }   // 165 blanks + the instruction
    QString passoStatus() { return status_.passo(); }   // one tick: the text the line shows now
    QString status() const { return status_.texto(); }
    int contadorStatus() const { return status_.contador(); }

    // The caption of a coupon in progress.
    QString legendaCupom() const;

private:
    void encerra();
    // Parameter lookups of company 1.
    QString parametroTexto(const QString& nome);
    bool parametro(const QString& nome);
    int parametroInteiro(const QString& nome, int padrao);
    bool parametroLogico(const QString& nome, bool padrao);
    Currency parametroNumerico(const QString& nome, Currency padrao);
    void LeHorarioVerao();
    void NomeiaDepartamentosBematech();
    void ProgramaFormasQuick();
    void logBema(const QString& texto);
    QString numeroBematech(bool mais1);
    void dataHoraDe(const QString& ddmmyy, const QString& hhmmss, bool formata);
    bool temImpressora(MarcaEcf m) const { return ecf.marca == m; }

    const PoliticaVenda* pol_;
    std::unique_ptr<cMovimentoCupomFiscal> linha_;
    std::unique_ptr<cFuncionario> funcionario_;
    std::unique_ptr<cUsuario> usuario_;
    bool usuarioEncontrado_ = false;
    bool zuqDesligado_ = false;
    std::map<int, int> tentativas_;   // employee code -> wrong passwords in a row
    struct Sessao { int usuario = 0; QString nome; int nivel = 0; bool guardada = false; } sessao_;
    kvt::pos_services::RolagemStatus status_{1};
    std::unique_ptr<::cParametro> par_;
};

using kvt::pos_services::TextoStatus;

}  // namespace kvt::pos
