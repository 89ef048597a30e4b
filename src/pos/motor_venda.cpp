/*
 * Prepares and runs the sale screens: it loads settings, identifies the operator, sets the
 * movement type and release window, and starts coupons for the typed-items, automation and NFC-e
 * screens. The screens share one class and differ through the PoliticaVenda row that pol_ points
 * to. CarregaConfiguracaoEcf must run first, since later lookups use its ECF number. Data then
 * flows from INI keys and database records into cfg, cupom and operador, and into the session
 * globals for user, dates and periods. NovoCupom ties the steps together and reaches the screen
 * through the optional callbacks in ganchos, testing each before calling it.
 */
#include "pos/motor_venda.h"

#include "platform/clock.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cAberturaCaixa.h"
#include "records/cConfiguracao.h"
#include "records/cEcf.h"
#include "records/cFuncionario.h"
#include "records/cFuncionarioPonto.h"
#include "records/cGrupoMovimento.h"
#include "records/cHorarioVerao.h"
#include "records/cLiberacaoDigitacao.h"
#include "records/cMovimentoCupomFiscalItem.h"
#include "records/cParametro.h"
#include "records/cUsuario.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_empresa.h"
#include "shell/kvt_logs.h"
#include "shell/kvt_rede.h"
#include "shell/kvt_senha.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"

// CarregaConfiguracaoEcf overwrites this with cfg.modoTef as its last step, so the value 1 holds
// just until the first successful load.
int gParametroTef = 1;
int gIdentificacaoTef = 0;

namespace kvt::pos {

using kvt::ui::MsgBox;

namespace {
const QString kSecao = QStringLiteral("CUPOM FISCAL");

// The INI path is taken from gArquivoIni at each call, so that global must be filled before a
// screen loads its settings.
QString ini(const QString& chave) { return LeIni(kSecao, chave, gArquivoIni); }

// A workstation whose sale screens each print on their own ECF names the screen's printer under
// "Serie ECF " + the screen's form name; without that key every screen takes "Serie ECF".
QString serieEcfDaTela(const PoliticaVenda& p)
{
    // A key that is present but blank counts as absent, because the test is on the trimmed text.
    // The value itself is returned untrimmed.
    const QString propria = ini(QStringLiteral("Serie ECF ") + p.formulario);
    return propria.trimmed().isEmpty() ? ini(QStringLiteral("Serie ECF")) : propria;
}

// Matches a part of the job title in any letter case, so "Frentista Trocador" counts as well as
// "TROCADOR".
bool contemTrocador(const QString& cargo) { return cargo.toUpper().contains(QLatin1String("TROCADOR")); }
}  // namespace

// The rows are function-local statics, built on the first call and alive until the program ends.
// That is why the constructor can keep a plain pointer to one.
const PoliticaVenda& politica(TipoTela tela)
{
    using C = cMovimentoCupomFiscal;
    // The initialisers are positional: they must follow the field order of PoliticaVenda. The
    // labels in this first row also serve for reading the two rows below, so a new field has to be
    // inserted at the same place in all three.
    static const PoliticaVenda m{TipoTela::Manual,
                                 QStringLiteral("movimento_cupom_fiscal"),
                                 QStringLiteral("Cupom Fiscal"),
                                 QStringLiteral("Cupom Fiscal"),
                                 QStringLiteral("Cupom Fiscal - "),
                                 /*manual*/ true, /*semImpressoraItens*/ false,
                                 /*modoTefPadrao*/ 1, /*periodosPadrao*/ 1,
                                 /*ecfPeloIP*/ true, /*leCamposManual*/ true, /*leParametrosAutomacao*/ false,
                                 /*bematechCompartilhavel*/ true, /*ordemBematechDaLinha*/ false,
                                 /*logaChamadasBematech*/ false, /*avisaCupomExistente*/ true,
                                 /*pagaCupomAbertoQuick*/ true, /*elginNaCarga*/ true,
                                 /*mapaResumoDoUltimoEcf*/ true, /*mapaResumoQuickElgin*/ true,
                                 /*chamaBematechNaAtivacao*/ true,
                                 /*intervaloStatus*/ 10, /*religado*/ 4, /*intervaloAutomacao*/ 0,
                                 C::ChequeTelefone | C::Consumidor};
    // Read with the labels above, this row starts with modoTefPadrao 2, takes the ECF by series
    // instead of by IP, reads the automation parameters, and ends with intervals of 30, 30 and
    // 1000.
    static const PoliticaVenda a{TipoTela::Automacao,
                                 QStringLiteral("movimento_cupom_fiscal_auto"),
                                 QStringLiteral("Cupom Fiscal"),
                                 QStringLiteral("Cupom Fiscal Automação"),
                                 QStringLiteral("Cupom Fiscal Automação - "),
                                 false, false, 2, 1, false, false, true, false, true, true, true,
                                 false, false, false, false, true, 30, 30, 1000, C::ChequeTelefone};
    // This row sets semImpressoraItens and clears avisaCupomExistente, so VerificaCupomExistente
    // renumbers a duplicate here without showing a message.
    static const PoliticaVenda n{TipoTela::Nfce,
                                 QStringLiteral("Movimento_Nfce_Auto"),
                                 QStringLiteral("Nota Fiscal ao Consumidor Eletrônica"),
                                 QStringLiteral("Nota Fiscal ao Consumidor Eletrônica (NFCE)"),
                                 QStringLiteral("Nota Fiscal ao Consumidor Eletrônica - "),
                                 false, true, 2, 1, false, false, true, false, false, true, false,
                                 false, false, false, false, false, 30, 30, 1000, C::Basicos};
    switch (tela) {
    case TipoTela::Manual: return m;
    case TipoTela::Automacao: return a;
    case TipoTela::Nfce: return n;
    }
    // Reached just for a value outside the three enumerators; the typed-items row is then the
    // fallback, so the returned reference is always valid.
    return m;
}

MotorVenda::MotorVenda(TipoTela tela)
    : pol_(&politica(tela)), linha_(std::make_unique<cMovimentoCupomFiscal>()),
      funcionario_(std::make_unique<cFuncionario>()), usuario_(std::make_unique<cUsuario>()),
      par_(std::make_unique<cParametro>())
{
    // Gives cfg a TEF mode before CarregaConfiguracaoEcf has run; that method sets it again and
    // may replace it from cConfiguracao.
    cfg.modoTef = pol_->modoTefPadrao;
}

MotorVenda::~MotorVenda() = default;

// Call this before IdentificaOperador, which overwrites the same three globals. There is one slot,
// so a second call replaces what the first one saved.
void MotorVenda::guardaUsuarioSessao()
{
    sessao_ = {gUsuario, gNomeUsuario, gNivelAcessoUsuario, true};
}

// Works once per save: the flag is cleared afterwards, so a repeated call leaves the globals
// alone.
void MotorVenda::restauraUsuarioSessao()
{
    if (!sessao_.guardada) return;
    gUsuario = sessao_.usuario;
    gNomeUsuario = sessao_.nome;
    gNivelAcessoUsuario = sessao_.nivel;
    sessao_.guardada = false;
}

// --- Parameters of company 1 ---------------------------------------------------------------------

bool MotorVenda::parametro(const QString& nome) { return par_->LocalizarNome(1, nome); }

// The parameter getters share the record par_. A value must be read right after its own lookup,
// because the next lookup reuses the record. A missing parameter gives `padrao`.
int MotorVenda::parametroInteiro(const QString& nome, int padrao)
{
    return parametro(nome) ? par_->ValorInteiro : padrao;
}

QString MotorVenda::parametroTexto(const QString& nome)
{
    return parametro(nome) ? par_->ValorTexto : QString();
}

bool MotorVenda::parametroLogico(const QString& nome, bool padrao)
{
    return parametro(nome) ? par_->ValorLogico : padrao;
}

Currency MotorVenda::parametroNumerico(const QString& nome, Currency padrao)
{
    return parametro(nome) ? par_->ValorNumerico : padrao;
}

// Smaller level numbers pass: with nivelReducaoZ at 2, levels 0, 1 and 2 are allowed and 3 is
// refused. The default of 0 shuts out every level above 0.
bool MotorVenda::reducaoZLiberada() const { return cfg.nivelReducaoZ >= gNivelAcessoUsuario; }

// --- Settings ------------------------------------------------------------------------------------

bool MotorVenda::CarregaConfiguracaoEcf()
{
    // Defaults come first, then the ECF, then the company record, then INI keys and parameters.
    // Each later source overrides the earlier ones, so a missing record still leaves a usable
    // configuration.
    const PoliticaVenda& p = *pol_;
    cfg.ilha = 1;
    cfg.periodosPorDia = p.periodosPadrao;
    cfg.bicos = 8;
    cfg.modoTef = p.modoTefPadrao;
    cfg.tefNoFechamento = cfg.fechamentoCurto = cfg.flagTef = false;
    cfg.numeroTef = 8;
    cfg.atualizaEstoque = cfg.validaEstoque = cfg.validaSubEstoque = false;
    cfg.serieEcf = serieEcfDaTela(p);
    cfg.numeroEcf = 1;
    if (p.ecfPeloIP) cfg.ipForcado = ini(QStringLiteral("IP Forcado"));
    // Blank, non-numeric, zero and negative texts all end up as 3 decimals, since toInt gives 0
    // for text it cannot convert; "2" gives 2.
    const int casas = ini(QStringLiteral("Quantidade Casa Decimal")).trimmed().toInt();
    cfg.casasDecimaisQuantidade = casas > 0 ? casas : 3;

    cEcf e;
    // A terminal found by IP must have an ECF. When none is found the load stops with false, and
    // fechamentoSilencioso is set before EncerraSemEcf is called. The series lookup below is
    // lenient: a miss keeps ECF number 1.
    if (p.ecfPeloIP) {
        QString ip;
        if (!kvt::pos_services::LocalizaEcfTerminal(gEmpresa, cfg.ipForcado, e, &ip)) {
            fechamentoSilencioso = true;
            kvt::pos_services::EncerraSemEcf(QStringLiteral("Empresa=%1 - IP=%2").arg(gEmpresa).arg(ip));
            return false;
        }
        cfg.numeroEcf = e.NumeroEcf;
        cfg.ilha = e.NumeroIlha > 0 ? e.NumeroIlha : 1;
    } else if (e.LocalizarSerie(gEmpresa, cfg.serieEcf)) {
        cfg.numeroEcf = e.NumeroEcf;
    }

    cConfiguracao c;
    if (c.LocalizarCodigo(gEmpresa)) {
        // OpcoesSistema is a string of one-character switches addressed by position from 0.
        // QString::mid returns an empty string past the end, so a short string reads as "not S"
        // and does not fail.
        const QString op = c.OpcoesSistema;
        cfg.opcoesSistema = op;
        cfg.modoTef = c.ModoTef;
        cfg.tefNoFechamento = op.mid(2, 1) == u"S";
        if (p.leCamposManual) cfg.fechamentoCurto = op.mid(3, 1) == u"S";
        // Position 7 feeds two settings with opposite defaults: "S" turns both on, "N" turns both
        // off, and anything else, including a missing character, leaves flagTef off and
        // servicosListados on.
        cfg.flagTef = op.mid(7, 1) == u"S";
        cfg.servicosListados = op.mid(7, 1) != u"N";
        // Two characters at positions 5 and 6 form one number: "12" gives 12, " 3" gives 3, and
        // "00" or blanks give 8.
        const int n = op.mid(5, 2).trimmed().toInt();
        cfg.numeroTef = n > 0 ? n : 8;
        cfg.periodosPorDia = c.QuantidadePeriodos > 0 ? c.QuantidadePeriodos : p.periodosPadrao;
        // The typed-items screen keeps the 8 set above and does not take the count from the
        // record.
        if (!p.manual) cfg.bicos = c.QuantidadeBicos > 0 ? c.QuantidadeBicos : 8;
        cfg.atualizaEstoque = c.AtualizaEstoque;
        cfg.validaEstoque = c.ValidaEstoque;
        cfg.validaSubEstoque = c.ValidaSubEstoque;
        if (p.leCamposManual) {
            cfg.senhaAposCupom = c.SolicitaSenhaCupom;
            cfg.nomePeriodo = c.NomePeriodo;
            cfg.legendaMudaPeriodo = QStringLiteral("&Px.") + c.NomePeriodo;
            cfg.dicaMudaPeriodo = QStringLiteral("Muda para o próximo ") + c.NomePeriodo + QStringLiteral(".");
        }
    }

    cfg.tipoVenda = ini(QStringLiteral("Tipo de Venda"));
    cfg.tipoLiberacao = 2;
    // Shop mode comes either from the INI sale type or from the UsuariosLoja parameter together
    // with a user name containing LOJA. It must be settled before tipoLiberacao, which it moves
    // from 2 to 3.
    if (p.manual) {
        cfg.modoLoja = cfg.tipoVenda == u"CONVENIENCIA" ||
                       (kvt::shell::ParametroLigado(gEmpresa, QStringLiteral("UsuariosLoja")) &&
                        gNomeUsuario.toUpper().contains(QLatin1String("LOJA")));
        // Any other sale type leaves tipoMovimento as it was.
        if (cfg.tipoVenda == u"CONVENIENCIA") tipoMovimento = 1;
        else if (cfg.tipoVenda == u"CUPOM FISCAL" || cfg.tipoVenda == u"CUPOM FISCAL/CONVENIENCIA") tipoMovimento = 2;
        // Runs after cConfiguracao has been read, so that the single period and the disabled
        // sub-stock check win over the company record.
        if (cfg.modoLoja && kvt::shell::ParametroLigado(gEmpresa, QStringLiteral("LojaPeriodoUnico"))) {
            cfg.periodosPorDia = 1;
            cfg.validaSubEstoque = false;
        }
        if (cfg.modoLoja) cfg.tipoLiberacao = 3;
    }
    cLiberacaoDigitacao l;
    // Without a release record the four globals keep whatever they held before, possibly from
    // another screen.
    if (l.LocalizarCodigo(gEmpresa, cfg.tipoLiberacao)) {
        gDataInicial = l.DataInicial;
        gDataFinal = l.DataFinal;
        gPeriodoInicial = l.PeriodoInicial;
        gPeriodoFinal = l.PeriodoFinal;
    }
    if (p.manual) {
        cfg.origemEcf = QStringLiteral("ECF") + Format(cfg.numeroEcf, QStringLiteral("00"));
        // Evaluated after the release window was loaded, so this switch changes shop mode and
        // movement type but not the tipoLiberacao already used.
        if (ini(QStringLiteral("Unifica Pista na Conveniencia")) == u"SIM") {
            cfg.modoLoja = true;
            tipoMovimento = 1;
        }
    }

    cfg.quantidadeMaximaCombustivel = parametroNumerico(QStringLiteral("ECF: Quantidade Maxima de Combustivel"), 1000);
    cfg.quantidadeMaximaProduto = parametroNumerico(QStringLiteral("ECF: Quantidade Maxima de Produto"), 100);
    if (p.leParametrosAutomacao) {
        cfg.bloqueiaDesconto = parametroLogico(QStringLiteral("ECF: BLOQUEIA DESCONTO"), false);
        cfg.restringeVendaCredito = parametroInteiro(QStringLiteral("RESTRINGE: VENDA PELO CREDITO"), 6);
        cfg.docVinculadoNota = parametroLogico(QStringLiteral("ECF: Doc.Vinculado na Nota Abastecimento"), true);
        // The presence of the parameter is kept apart from its value because the two fields differ
        // when it is missing: 1 copy to print, but 0 as the value to restore. par_ is read before
        // another lookup can replace it.
        const bool existe = parametro(QStringLiteral("ECF: Doc.Vinculado Qtd Vias a Imprimir"));
        cfg.viasDocVinculado = existe ? par_->ValorInteiro : 1;
        cfg.viasDocVinculadoRestaurar = existe ? par_->ValorInteiro : 0;
    }
    // Needs cfg.numeroEcf, so it has to stay below the ECF lookup.
    LeHorarioVerao();
    if (p.manual) {
        cfg.grupoValorTotal = parametroInteiro(QStringLiteral("Grupo a Pedir Valor Total no ECF"), 0);
        cfg.descontoEspecialCliente = parametroLogico(QStringLiteral("DESCONTO ESPECIAL PARA CLIENTE"), false);
    }
    cfg.exigeNcm = parametroLogico(QStringLiteral("ECF: Exige NCM"), true);
    cfg.nivelReducaoZ = parametroInteiro(QStringLiteral("ECF: Liberar Reducao Z Nivel"), 0);
    gParametroTef = cfg.modoTef;
    return true;
}

// Builds the hint text and raises programacaoHorario only when a pending change exists for this
// ECF. On the early return the flag is false but dicaMensagem keeps its earlier text, so the flag
// must be tested before the hint is used.
void MotorVenda::LeHorarioVerao()
{
    cHorarioVerao h;
    cfg.programacaoHorario = false;
    // A change already sent is not programmed any more.
    if (!h.LocalizarCodigo(gEmpresa, cfg.numeroEcf) || h.MudancaExecutada) return;
    QString t = QStringLiteral("Bloqueio para Programação em: ") + Format(h.DataProgramada, QStringLiteral("dd/MM/yyyy")) +
                QStringLiteral(" às ") + Format(h.HoraProgramada, QStringLiteral("HH:mm:ss"));
    // The Z reduction counts as not scheduled both when it has no date and when it has already
    // been executed.
    if (h.DataExecucao.isNull() || h.Executado)
        t += QStringLiteral(" - Redução Z Não programada");
    else
        t += QStringLiteral(" Redução Z em: ") + Format(h.DataExecucao, QStringLiteral("dd/MM/yyyy")) +
             QStringLiteral(" às ") + Format(h.HoraExecucao, QStringLiteral("HH:mm:ss"));
    t += QStringLiteral(" - Mudar Horário de Verão em: ") + Format(h.DataSaida, QStringLiteral("dd/MM/yyyy")) +
         QStringLiteral(" às ") + Format(h.HoraSaida, QStringLiteral("HH:mm:ss"));
    cfg.dicaMensagem = t;
    cfg.programacaoHorario = true;
}

// Starts from a clean state: clearing zuqDesligado_ drops any pending restore left by
// DesligaVerificacaoZUQ.
void MotorVenda::LigaVerificacaoZUQ()
{
    zuqDesligado_ = false;
    if (cfg.notificacaoPeriodica) kvt::shell::AtivaVerificacaoZUQ();
}

// Remembers the switch-off only if the check was really running, so RestauraVerificacaoZUQ does
// not start one that was already off. A second call in a row returns early and keeps the flag.
void MotorVenda::DesligaVerificacaoZUQ()
{
    if (!kvt::shell::VerificacaoZUQAtiva()) return;
    kvt::shell::DesativaVerificacaoZUQ();
    zuqDesligado_ = true;
}

void MotorVenda::RestauraVerificacaoZUQ()
{
    if (zuqDesligado_) kvt::shell::AtivaVerificacaoZUQ();
    zuqDesligado_ = false;
}

// notificacaoPeriodica must be read before LigaVerificacaoZUQ, which decides by it.
void MotorVenda::LeParametrosCarga()
{
    cfg.linhasEntreCv = parametroInteiro(QStringLiteral("ECF: PULAR X LINHAS ENTRE CV"), 2);
    cfg.notificacaoPeriodica = parametroLogico(QStringLiteral("ZUQ: Notificacao Periodica"), false);
    LigaVerificacaoZUQ();
    cfg.nivelReducaoZ = parametroInteiro(QStringLiteral("ECF: Liberar Reducao Z Nivel"), 0);
    if (!pol_->manual) {
        cfg.caixaPistaIndividual = parametroLogico(QStringLiteral("CAIXA DE PISTA INDIVIDUAL"), false);
        cfg.geraCaixaDinheiro = parametroLogico(QStringLiteral("ECF: GERA CAIXA DINHEIRO"), false);
        cfg.geraCaixaChequeVista = parametroLogico(QStringLiteral("ECF: GERA CAIXA CHEQUE A VISTA"), false);
        cfg.portaLeitorRfid = ini(QStringLiteral("Porta Leitor RFID")).trimmed().toInt();
        cfg.marcaAutomacao = ini(QStringLiteral("Marca da Automacao"));
    }
}

// --- Movement type and release window -------------------------------------------------------------

void MotorVenda::DefineTipoVenda(int codigoGrupo)
{
    // The sources are applied from weakest to strongest: INI sale type, then the group's own type,
    // then the employee's time-clock record, which forces 3. For example, an INI giving 2 and a
    // group of type 1 end as 1, or as 3 if the typed code has such a record.
    const QString tipo = ini(QStringLiteral("Tipo de Venda"));
    if (pol_->manual) {
        if (tipo == u"CONVENIENCIA") tipoMovimento = 1;
        else if (tipo == u"CUPOM FISCAL" || tipo == u"CUPOM FISCAL/CONVENIENCIA") tipoMovimento = 2;
        if (ini(QStringLiteral("Unifica Pista na Conveniencia")) == u"SIM") tipoMovimento = 1;
    } else {
        tipoMovimento = tipo == u"AUTOMACAO/CONVENIENCIA" ? 1 : 2;
    }
    // The typed-items screen looks the group up even for code 0, which is what NovoCupom passes;
    // the other screens need a positive code.
    if (pol_->manual || codigoGrupo > 0) {
        cGrupoMovimento g;
        if (g.LocalizarCodigo(codigoGrupo)) tipoMovimento = g.TipoMovimento;
    }
    cFuncionarioPonto fp;
    // Blank or non-numeric text becomes 0 and skips the employee lookup.
    const int codigo = codigoDigitado.trimmed().toInt();
    if (codigo > 0 && fp.LocalizarCodigo(gEmpresa, codigo)) {
        tipoMovimento = 3;
        if (ganchos.escolheSubEstoque) ganchos.escolheSubEstoque(1);
    }
}

// Loads the window of release type 2, then lets the typed employee's own period narrow it to a
// single one: period 3 makes both ends "3". The dates still come from the release record.
void MotorVenda::BuscaLiberacaoPeriodo()
{
    cLiberacaoDigitacao l;
    if (l.LocalizarCodigo(gEmpresa, 2)) {
        gPeriodoInicial = l.PeriodoInicial;
        gPeriodoFinal = l.PeriodoFinal;
        gDataInicial = l.DataInicial;
        gDataFinal = l.DataFinal;
    }
    cFuncionarioPonto fp;
    const int codigo = codigoDigitado.trimmed().toInt();
    if (codigo > 0 && fp.LocalizarCodigo(gEmpresa, codigo)) {
        gPeriodoInicial = gPeriodoFinal = QString::number(fp.Periodo);
        tipoMovimento = 3;
        if (ganchos.escolheSubEstoque) ganchos.escolheSubEstoque(1);
    }
    // Must stay last, so that periodoVenda follows the employee's period when there is one. Text
    // that is not a number gives 0.
    periodoVenda = gPeriodoInicial.trimmed().toInt();
}

// Shop mode takes release type 3 whatever the movement type is. When there is no record the
// current window stays in force.
void MotorVenda::BuscaLiberacaoDigitacao()
{
    cLiberacaoDigitacao l;
    if (l.LocalizarCodigo(gEmpresa, cfg.modoLoja ? 3 : tipoMovimento)) {
        gDataInicial = l.DataInicial;
        gDataFinal = l.DataFinal;
        gPeriodoInicial = l.PeriodoInicial;
        gPeriodoFinal = l.PeriodoFinal;
    }
}

bool MotorVenda::CriaAberturaCaixa(int tipo, int periodo)
{
    // The type and period travel as separate arguments because the caller may test a type other
    // than tipoMovimento, as VerificaLiberacaoDigitacao2 does.
    return kvt::pos_services::CriaAberturaCaixa(contextoPostagens(), tipo, periodo, operador.codigo);
}

// A snapshot of the current state: it has to be built again after tipoMovimento or the ECF number
// changes. Outside the typed-items screen the island is always 1.
kvt::pos_services::ContextoVenda MotorVenda::contextoPostagens() const
{
    kvt::pos_services::ContextoVenda c;
    c.formulario = pol_->formulario;
    c.manual = pol_->manual;
    c.ilha = pol_->manual ? cfg.ilha : 1;
    c.tipoMovimento = tipoMovimento;
    c.codigoEcf = cfg.numeroEcf;
    c.caixaPistaIndividual = cfg.caixaPistaIndividual;
    c.descontoEspecialCliente = cfg.descontoEspecialCliente;
    return c;
}

// Two gates in order: an open cash box for the date, which concerns every user, then the release
// window, which concerns levels above 4. The window is read from the globals, so a release lookup
// must have run before.
bool MotorVenda::VerificaLiberacaoDigitacao2(const QDate& dataCupom, const QString& periodoTexto)
{
    const bool manual = pol_->manual;
    int tipoTeste = tipoMovimento;
    const int periodo = manual ? periodoTexto.trimmed().toInt() : periodoVenda;
    // On the automation and NFC-e screens, an operator whose job contains TROCADOR uses cash type
    // 3 when there is more than one sub-stock. With one sub-stock, or no callback to count them,
    // the movement type stands.
    if (!manual && contemTrocador(operador.cargo) && ganchos.quantidadeSubEstoques &&
        ganchos.quantidadeSubEstoques() > 1)
        tipoTeste = 3;
    cAberturaCaixa a;
    const int ilha = manual ? cfg.ilha : 1;
    // With individual cash boxes the search goes by operator and ignores the period; otherwise it
    // goes by period and ignores the operator.
    const bool aberto = (!manual && cfg.caixaPistaIndividual)
                            ? a.LocalizarCaixaFuncionario(gEmpresa, dataCupom, QStringLiteral("NF"), ilha, tipoTeste,
                                                          operador.codigo)
                            : a.ExisteCaixaAberto(gEmpresa, dataCupom, QStringLiteral("NF"), periodo, ilha, tipoTeste);
    if (!aberto) {
        // Refusing the question, or failing to open the cash box, ends the check with false; the
        // window is then not examined.
        if (MsgBox(QStringLiteral("O Caixa não encontra-se aberto!\nDeseja abrir agora?"),
                   kvt::ui::vbQuestion | kvt::ui::vbYesNo, QStringLiteral("Abertura de Caixa!")) != kvt::ui::vbYes)
            return false;
        if (!CriaAberturaCaixa(tipoTeste, periodo)) return false;
    }
    // Levels up to 4 may sell outside the released dates and periods, but not without an open cash
    // box.
    if (gNivelAcessoUsuario <= 4) return true;

    const QString titulo = QStringLiteral("Digitação Não Autorizada!");
    const QString di = Format(gDataInicial, QStringLiteral("dd/mm/yyyy"));
    const QString df = Format(gDataFinal, QStringLiteral("dd/mm/yyyy"));
    // Both ends are included: a window from the 1st to the 3rd accepts the 1st, 2nd and 3rd.
    if (dataCupom < gDataInicial || dataCupom > gDataFinal) {
        MsgBox((manual ? QStringLiteral("A data de abastecimento deve estar entre ")
                       : QStringLiteral("A data do cupom deve estar entre ")) +
                   di + QStringLiteral(" a ") + df + QStringLiteral("."),
               kvt::ui::vbInformation, titulo);
        if (ganchos.foca) ganchos.foca(manual ? QStringLiteral("msk_data") : QStringLiteral("txt_produto"));
        return false;
    }
    // M compares the period texts, A and N the numbers; with one-digit periods both agree.
    const bool fora = manual ? (periodoTexto.trimmed() < gPeriodoInicial.trimmed() ||
                                periodoTexto.trimmed() > gPeriodoFinal.trimmed())
                             : (periodo < gPeriodoInicial.trimmed().toInt() || periodo > gPeriodoFinal.trimmed().toInt());
    if (fora) {
        MsgBox(QStringLiteral("O período deve estar entre ") + gPeriodoInicial + QStringLiteral(" ao ") + gPeriodoFinal +
                   QStringLiteral("."),
               kvt::ui::vbInformation, titulo);
        if (ganchos.foca) ganchos.foca(manual ? QStringLiteral("cbo_periodo") : QStringLiteral("txt_produto"));
        return false;
    }
    return true;
}

// --- Operator identification ----------------------------------------------------------------------

MotorVenda::ResultadoEmpregado MotorVenda::LocalizaFuncionario(int codigo)
{
    // Cleared before the lookups so that a failure at any step cannot leave the previous employee
    // marked as found. The flag is set only after the employee exists, is not inactive and has a
    // user record.
    usuarioEncontrado_ = false;
    if (!funcionario_->LocalizarCodigo(gEmpresa, codigo)) return ResultadoEmpregado::NaoCadastrado;
    if (funcionario_->Situacao == u"I") return ResultadoEmpregado::Inativo;
    if (!usuario_->LocalizarCodigo(funcionario_->CodigoUsuario)) return ResultadoEmpregado::SemUsuario;
    usuarioEncontrado_ = true;
    return ResultadoEmpregado::Encontrado;
}

bool MotorVenda::funcionarioEncontrado() const { return usuarioEncontrado_; }

QString MotorVenda::nomeFuncionarioEncontrado() const { return funcionario_->Nome.trimmed(); }

// Drops just the flag; the loaded records stay in memory. ConfereSenhaOperador refuses from here
// until the next successful LocalizaFuncionario.
void MotorVenda::EsqueceFuncionario() { usuarioEncontrado_ = false; }

// Counts are kept per employee code, so switching to another employee and back does not reset
// them.
int MotorVenda::tentativasSenha() const
{
    if (!usuarioEncontrado_) return 0;
    const auto i = tentativas_.find(funcionario_->Codigo);
    return i == tentativas_.end() ? 0 : i->second;
}

// Requires a found employee. The right password erases the count; a wrong one raises it and writes
// an audit entry with the attempt number.
bool MotorVenda::ConfereSenhaOperador(const QString& digitada)
{
    if (!usuarioEncontrado_) return false;
    // The subscript creates a zero count on first use. The reference is invalid once the entry is
    // erased, which is why the success branch returns at once.
    int& tentativas = tentativas_[funcionario_->Codigo];
    // At the limit even the right password is refused, without being compared and without an audit
    // entry.
    if (tentativas >= kTentativasSenha) return false;
    if (kvt::pos_services::ConfereSenhaOperador(*funcionario_, digitada)) {
        tentativas_.erase(funcionario_->Codigo);
        return true;
    }
    ++tentativas;
    GravaAuditoria(1, pol_->formulario, 17,
                   QStringLiteral("Senha de funcionário não confere: ") + QString::number(funcionario_->Codigo) +
                       QStringLiteral(" - ") + funcionario_->Nome.trimmed() + QStringLiteral(" Tentativa: ") +
                       QString::number(tentativas));
    return false;
}

// Relies on usuario_ and funcionario_ as LocalizaFuncionario left them, and does not test the
// found flag itself, so call it only after Encontrado. It replaces the session user globals;
// guardaUsuarioSessao must have saved them if they are to come back.
void MotorVenda::IdentificaOperador(int codigoEmpregado, const QString& nome)
{
    gUsuario = usuario_->Codigo;
    gNomeUsuario = usuario_->Nome;
    gNivelAcessoUsuario = usuario_->NivelAcesso;
    operador.codigo = codigoEmpregado;
    operador.nome = nome;
    operador.usuario = usuario_->Codigo;
    operador.nomeUsuario = usuario_->Nome;
    operador.nivel = usuario_->NivelAcesso;
    operador.cargo = funcionario_->Cargo;
    GravaAuditoria(1, pol_->formulario, 23,
                   QStringLiteral("Identificação de Funcionário Func.:") + nome);
}

// --- Coupon ---------------------------------------------------------------------------------------

QString MotorVenda::legendaCupom() const
{
    // For the automation screen, operator "Ana" and period "02", the text begins "Cupom Fiscal
    // Automação - Ana | Caixa: 2 Em: ", followed by the initial date. Going through a number
    // removes the leading zero.
    return pol_->prefixoLegendaCupom + operador.nome + QStringLiteral(" | Caixa: ") +
           QString::number(gPeriodoInicial.trimmed().toInt()) + QStringLiteral(" Em: ") +
           Format(gDataInicial, QStringLiteral("dd/mm/yyyy"));
}

bool MotorVenda::BuscaDados()
{
    // Leaves the last line of this ECF loaded in linha_. The typed-items screen also copies its
    // number, date and order into cupom; the others leave cupom untouched.
    if (linha_->LocalizarUltimo(gEmpresa, cfg.numeroEcf)) {
        if (pol_->manual) {
            cupom.numero = linha_->NumeroCupom;
            cupom.data = linha_->Data;
            cupom.ordem = linha_->Ordem;
        }
        return true;
    }
    if (ganchos.limpaCampos) ganchos.limpaCampos();
    return false;
}

// Uses a local record so that linha_ keeps its position. Outside the typed-items screen the coupon
// found also imposes its period on periodoVenda.
bool MotorVenda::ExisteCupom()
{
    cMovimentoCupomFiscal l;
    if (!l.LocalizarCupom(gEmpresa, cfg.numeroEcf, cupom.numero, cupom.data)) return false;
    if (!pol_->manual) periodoVenda = l.Periodo.trimmed().toInt();
    if (ganchos.mostraCupomExistente) ganchos.mostraCupomExistente(l);
    return true;
}

// Unlike ExisteCupom, this moves the shared linha_ to the requested line.
bool MotorVenda::BuscaRegistro(int numero, const QDate& data, int ordem)
{
    return linha_->LocalizarCodigo(gEmpresa, cfg.numeroEcf, numero, data, ordem);
}

void MotorVenda::VerificaCupomExistente()
{
    cMovimentoCupomFiscal l;
    if (!l.LocalizarCodigo(gEmpresa, cfg.numeroEcf, cupom.numero, cupom.data, cupom.ordem)) return;
    // A line already written keeps its number: the coupon takes the next free number (or order).
    const int numeroAntes = cupom.numero, ordemAntes = cupom.ordem;
    if (pol_->avisaCupomExistente)
        MsgBox(QStringLiteral("Cupom Fiscal Existente!"), kvt::ui::vbInformation, QStringLiteral("Erro de Integridade!"));
    // An open coupon keeps its number and moves to another order. Otherwise the number rises until
    // number, date and order are free together: if 120 and 121 are taken at that order, it becomes
    // 122.
    if (cupom.aberto()) {
        cupom.ordem = l.BuscaProximaOrdem(gEmpresa, cfg.numeroEcf, cupom.numero, cupom.data);
    } else {
        while (l.LocalizarCodigo(gEmpresa, cfg.numeroEcf, cupom.numero, cupom.data, cupom.ordem)) ++cupom.numero;
    }
    CriaLogCupom(QStringLiteral("Cupom Fiscal Existente: ECF=%1 Cupom=%2 Ordem=%3 - passa para Cupom=%4 Ordem=%5")
                     .arg(cfg.numeroEcf)
                     .arg(numeroAntes)
                     .arg(ordemAntes)
                     .arg(cupom.numero)
                     .arg(cupom.ordem));
}

bool MotorVenda::NovoCupom()
{
    const bool manual = pol_->manual;
    ImprimeProgramaFormaPagamento();
    if (ganchos.limpaCampos) ganchos.limpaCampos();
    // The printer must answer before anything else is prepared. On failure the fields are already
    // cleared, the identification panel is requested and no coupon is started.
    if (BuscaNumeroCupomEcf() == u"ECF SEM COMUNICACAO") {
        MsgBox(QStringLiteral("Não foi possível comunicar com a Impressora Fiscal!"), kvt::ui::vbOKOnly,
               QStringLiteral("ECF sem comunicação!"));
        if (ganchos.mostraIdentificacao) ganchos.mostraIdentificacao();
        return false;
    }
    if (manual && ganchos.mostraCabecalho) ganchos.mostraCabecalho();
    if (ExisteCupom()) {
        if (ganchos.foca) ganchos.foca(QStringLiteral("txt_produto"));
    } else {
        const int n = ganchos.quantidadeSubEstoques ? ganchos.quantidadeSubEstoques() : 0;
        // Picks sub-stock 1 for a TROCADOR when there are at least two, otherwise 0. A missing
        // counting callback gives 0 sub-stocks and so the same result as a single one.
        if (ganchos.escolheSubEstoque) ganchos.escolheSubEstoque(contemTrocador(operador.cargo) && n > 1 ? 1 : 0);
        if (ganchos.foca) ganchos.foca(cfg.modoLoja ? QStringLiteral("txt_produto") : QStringLiteral("txt_cliente"));
    }
    if (manual) {
        BuscaLiberacaoDigitacao();
        // With number 0 the closing is opened and the window just loaded by
        // BuscaLiberacaoDigitacao stays. With any other number the window is loaded again below,
        // by type 3 in shop mode or type 2 otherwise.
        if (cupom.numero == 0) {
            if (ganchos.abreFechamento) ganchos.abreFechamento();
        } else {
            cLiberacaoDigitacao l;
            if (l.LocalizarCodigo(gEmpresa, cfg.modoLoja ? 3 : 2)) {
                gDataInicial = l.DataInicial;
                gDataFinal = l.DataFinal;
                gPeriodoInicial = l.PeriodoInicial;
                gPeriodoFinal = l.PeriodoFinal;
            }
            // A time-clock record fixes period and movement type here. DefineTipoVenda runs only
            // in the other case, where it works out the type from the INI sale type and group 0.
            cFuncionarioPonto fp;
            const int codigo = codigoDigitado.trimmed().toInt();
            if (codigo > 0 && fp.LocalizarCodigo(gEmpresa, codigo)) {
                gPeriodoInicial = gPeriodoFinal = QString::number(fp.Periodo);
                tipoMovimento = 3;
                if (ganchos.escolheSubEstoque) ganchos.escolheSubEstoque(1);
            } else {
                DefineTipoVenda(0);
            }
            // Periods count from 1 and the callback takes an index from 0: period "1" selects 0. A
            // blank period gives -1.
            if (ganchos.escolhePeriodo) ganchos.escolhePeriodo(gPeriodoInicial.trimmed().toInt() - 1);
        }
    } else {
        // Sets periodoVenda again, so the release window or the employee's period replaces the one
        // ExisteCupom may have taken from an existing coupon.
        BuscaLiberacaoPeriodo();
        if (cupom.numero == 0 && ganchos.abreFechamento) ganchos.abreFechamento();
    }
    if (ganchos.mostraLegenda) ganchos.mostraLegenda(legendaCupom());
    if (ganchos.cupomPreparado) ganchos.cupomPreparado();
    return true;
}

// Gives payment form 1 to coupons recorded with form 0, from 1 July 2011 on, for the current
// company. The rows are read up front and the failures are gathered, so one bad coupon does not
// stop the rest.
void MotorVenda::CorrigeFormaPagamentoZerada()
{
    auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT [Codigo da Ecf], Data, [Numero do Cupom], Quantidade, [Valor Total]"
                       "  FROM Movimento_Cupom_Fiscal"
                       " WHERE Empresa = ? AND Data >= ? AND [Forma de Pagamento] = 0"
                       " ORDER BY [Codigo da Ecf], Data, [Numero do Cupom]"),
        {gEmpresa, QDate(2011, 7, 1)});
    if (rs.count() == 0) {
        MsgBox(QStringLiteral("Não tem cupons com forma de pagamento zerada!"), kvt::ui::vbOKOnly, QStringLiteral("Atenção!"));
        return;
    }
    MsgBox(QStringLiteral("Será corrigido ") + QString::number(rs.count()) +
               QStringLiteral(" cupons com forma de pagamento zerada!"),
           kvt::ui::vbOKOnly, QStringLiteral("Atenção!"));
    const QString titulo = QStringLiteral("Erro de Integridade");
    QStringList falhas;
    for (int i = 0; i < rs.count(); ++i) {
        const int ecfCupom = rs.at(i, QStringLiteral("Codigo da Ecf")).toInt();
        const QDate data = rs.at(i, QStringLiteral("Data")).toDate();
        const int numero = rs.at(i, QStringLiteral("Numero do Cupom")).toInt();
        cMovimentoCupomFiscal l;
        Currency soma;
        int n = 0;
        // Each item's order becomes the starting point for the next search, so the loop ends with
        // the coupon's total in soma and its last order in n. Items of 10.00 and 5.50 leave 15.50.
        while (l.LocalizarProximoItem(gEmpresa, ecfCupom, numero, data, n)) {
            soma += l.ValorTotal;
            n = l.Ordem;
        }
        // Reloads the last item, because the search that ended the loop found nothing; the changes
        // below need a loaded record.
        if (!l.LocalizarCodigo(gEmpresa, ecfCupom, numero, data, n)) {
            falhas << QStringLiteral("Não foi localizar o cupom fiscal");
            continue;
        }
        // A row with neither quantity nor value is treated as cancelled: the coupon line at order
        // n and, if it exists, the matching item record are both marked.
        if (rs.at(i, QStringLiteral("Quantidade")).toCurrency().isZero() &&
            rs.at(i, QStringLiteral("Valor Total")).toCurrency().isZero()) {
            l.CupomCancelado = true;
            l.ItemCancelado = true;
            cMovimentoCupomFiscalItem it;
            if (it.LocalizarCodigo(gEmpresa, ecfCupom, data, numero, n)) {
                it.Cancelado = true;
                if (!it.Alterar(gEmpresa, ecfCupom, data, numero, n))
                    falhas << QStringLiteral("Não foi possível alterar item cancelado para verdadeiro!");
            }
            if (!l.Alterar(gEmpresa, ecfCupom, numero, data, n))
                falhas << QStringLiteral("Não foi possível alterar cupom cancelado para verdadeiro!");
        }
        // The update is keyed by coupon without an order, and the amount received is the sum of
        // the items found above.
        l.FormaPagamento = 1;
        l.ValorRecebido = soma;
        if (!l.AlterarFormaPagamento(gEmpresa, ecfCupom, numero, data))
            falhas << QStringLiteral("Não foi possível alterar a forma de pagamento!");
    }
    // Messages are shown after the loop, so the user is not interrupted between coupons. The
    // closing message appears even when some failed.
    for (const QString& f : falhas) MsgBox(f, kvt::ui::vbOKOnly, titulo);
    MsgBox(QStringLiteral("Processamento concluído!"), kvt::ui::vbOKOnly, QStringLiteral("Atenção!"));
}

}  // namespace kvt::pos
