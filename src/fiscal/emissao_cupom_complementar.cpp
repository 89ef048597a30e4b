/*
 * Compares, fuel by fuel, the litres the pumps sold in a date range with the litres already on
 * coupons, and shows the result as a report or prints it and issues coupons for the difference. A
 * print run goes through IniciaRodada, which creates the work file, GeraRelatorio, which fills it
 * and has the coupons issued, and EncerraRodada, which prints the readings and checks the
 * automatic Z. The stages share estado_ for the printer and the run, and three flags:
 * interrompida_ for a failed run, emissaoIncompleta_ for fuels left without a coupon, and
 * encerrado_ once the program is ending.
 */
#include "fiscal/emissao_cupom_complementar.h"

#include "devices/bematech.h"
#include "devices/daruma.h"
#include "fiscal/kvt_fiscal.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cConfiguracao.h"
#include "records/cEcf.h"
#include "records/cLiberacaoDigitacao.h"
#include "records/cMovimentoAbastecimento.h"
#include "records/cParametro.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_logs.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <exception>
#include <stdexcept>

namespace kvt::fiscal {

using kvt::Currency;
using kvt::shell::DataTexto;
using kvt::shell::TeclaEnter;

namespace {

const QString kTelaComplementar = QStringLiteral("emissao_cupom_complementar");
const QString kTituloComplementar = QStringLiteral("Emissão do Cupom Complementar");
// Begins with its own separator because Log puts the time directly in front of the text.
const QString kAssuntoComplementar = QStringLiteral(" - Emissão do Cupom Complementar");

// A fuel whose difference reaches this many litres is printed in parts of the second.
const Currency kLitrosDivisao(10000);
// Must stay above zero and not exceed kLitrosDivisao: the splitting loop takes this much off at
// each turn, and a fuel that reaches the limit has to yield at least one full part.
const Currency kLitrosParte(9500);

// The number a text begins with (digits, a point and decimals), rounded; 0 when it begins with
// none.
int NumeroInicial(const QString& texto)
{
    // Only a point counts as the decimal mark: "12.7 x" gives 13, while "12,7" stops at the comma
    // and gives 12.
    static const QRegularExpression numero(QStringLiteral(R"(^\s*(-?\d+(\.\d+)?))"));
    const auto m = numero.match(texto);
    return m.hasMatch() ? qRound(m.captured(1).toDouble()) : 0;
}

}  // namespace

void registraCupomComplementar()
{
    kvt::shell::registraTela(kTelaComplementar, [] { return new emissao_cupom_complementar(); });
}

emissao_cupom_complementar::emissao_cupom_complementar(QWidget* parent)
    : RelatorioComDatas(kTelaComplementar, kTituloComplementar, true, parent)
{
    chbPorFuncionario = new QCheckBox(QStringLiteral("Por Funcionário"), frm_dados);
    chbPorFuncionario->setObjectName(QStringLiteral("chbPorFuncionario"));
    grade()->addWidget(chbPorFuncionario, proximaLinha(), 1, 1, 2);
    cmdImprimiEncerranteAtual = new QPushButton(QStringLiteral("Imprimir Encerrante Atual"), this);
    cmdImprimiEncerranteAtual->setObjectName(QStringLiteral("cmdImprimiEncerranteAtual"));
    // In a dialog, Qt lets Enter press an auto-default button; switched off here so that Enter in
    // a field does not start a printer report.
    cmdImprimiEncerranteAtual->setAutoDefault(false);
    areaCampos()->addWidget(cmdImprimiEncerranteAtual);
    setTabOrder(msk_data, msk_data_i);
    setTabOrder(msk_data_i, msk_data_f);
    setTabOrder(msk_data_f, cmd_visualizar);
    eventos()
        .activate([this] { Form_Activate(); })
        .keyPress(msk_data, [this](int& k) { msk_data_KeyPress(k); })
        .keyPress(msk_data_i, [this](int& k) { msk_data_i_KeyPress(k); })
        .keyPress(msk_data_f, [this](int& k) { msk_data_f_KeyPress(k); })
        .gotFocus(msk_data_i, [this] { msk_data_i_GotFocus(); })
        .gotFocus(msk_data_f, [this] { msk_data_f_GotFocus(); })
        .click(cmd_data, [this] { cmd_data_Click(); })
        .click(cmd_data_i, [this] { cmd_data_i_Click(); })
        .click(cmd_data_f, [this] { cmd_data_f_Click(); })
        .click(cmdImprimiEncerranteAtual, [this] { cmdImprimiEncerranteAtual_Click(); });

    estado_.Pai = this;
    Log(QStringLiteral(" - Emissão do Cupom Complementar(1): A Emissão do Cupom Complementar Foi Aberta"));
    CentralizaForm(this);
    Log(QStringLiteral(" - Emissão do Cupom Complementar(4): A Emissão do Cupom Complementar Foi Aberta"));
    AtualizaConstantes();
    Log(QStringLiteral(" - Emissão do Cupom Complementar(5): A Emissão do Cupom Complementar Foi Aberta"));
    // The per-employee mode needs both the parameter record and its logical value; when the record
    // is missing the mode stays off, and a ticked box is then ignored by the run.
    cParametro parametro;
    estado_.PermitePorFuncionario = parametro.LocalizarNome(1, QStringLiteral("CAIXA DE PISTA INDIVIDUAL")) && parametro.ValorLogico;
    // The employee comes from the caller, read only when the box is ticked as the screen opens.
    estado_.CodigoFuncionario = 0;
    if (chbPorFuncionario->isChecked() && estado_.PermitePorFuncionario && !gString.isEmpty())
        estado_.CodigoFuncionario = NumeroInicial(RetiraGString(1));
}

// Fills the part of estado_ that does not change between runs: company settings, shift, printer
// brand and number, and whether coupons are issued at all. Each lookup that finds nothing falls
// back to a default, so the screen still opens without a configuration record, a shift record or a
// registered printer.
void emissao_cupom_complementar::AtualizaConstantes()
{
    cConfiguracao configuracao;
    if (configuracao.LocalizarCodigo(gEmpresa)) {
        estado_.QuantidadeBicos = configuracao.QuantidadeBicos;
        // Positions count from zero, so this is the fifth character of the options text; a shorter
        // text gives an empty piece and leaves automation off.
        estado_.AutomacaoEmpresa = configuracao.OpcoesSistema.mid(4, 1) == u"S";
    }
    cLiberacaoDigitacao janela;
    // Shift 5 stands in only when there is no record; a record whose text is not a number gives 0.
    estado_.PeriodoCupom = janela.LocalizarCodigo(gEmpresa, 2) ? janela.PeriodoInicial.trimmed().toInt() : 5;

    const QString marca = LeIni(QStringLiteral("CUPOM FISCAL"), QStringLiteral("Impressora Fiscal"), gArquivoIni);
    // Only these five brands, named exactly.
    const MarcaEcf m = MarcaEcfDoTexto(marca);
    // With any other brand all the flags stay off, and ValidaECF then lets the run through without
    // asking a printer.
    estado_.defineMarca(m == MarcaEcf::Bematech || m == MarcaEcf::Daruma || m == MarcaEcf::Schalter ||
                                m == MarcaEcf::Mecaf || m == MarcaEcf::Quick
                            ? m
                            : MarcaEcf::Nenhuma);
    // Added to the title already there, so calling this a second time on the same screen would
    // repeat the suffix.
    setWindowTitle(windowTitle() + QStringLiteral(" - ECF: ") + marca);
    if (estado_.ImpBematech) {
        int flags = 0;
        estado_.RetornoEcf = kvt::devices::bematech::Bematech_FI_FlagsFiscais(flags);
        if (flags != 0)
            Log(kAssuntoComplementar + QStringLiteral(": Erro na Rotina: AtualizaConstantes - Bematech_FI_FlagsFiscais(i):") +
                QString::number(flags));
    } else if (estado_.ImpDaruma) {
        estado_.RetornoEcf = kvt::devices::daruma::Daruma_FI_VerificaImpressoraLigada();
    }

    estado_.SerieEcf = LeIni(QStringLiteral("CUPOM FISCAL"), QStringLiteral("Serie ECF"), gArquivoIni);
    cEcf ecf;
    // A series not in the company's register falls back to number 1, the number under which the
    // fuellings are later settled.
    estado_.NumeroEcf = ecf.LocalizarSerie(gEmpresa, estado_.SerieEcf) ? ecf.NumeroEcf : 1;
    cParametro parametro;
    // Without this parameter a print run still prints the comparison and writes the work file, but
    // Conclui stops before issuing coupons.
    estado_.ImprimeCupom = parametro.LocalizarNome(1, QStringLiteral("Imprimir Cupom Complementar")) && parametro.ValorLogico;
}

void emissao_cupom_complementar::Log(const QString& texto)
{
    CriaLogCupom(kvt::clock::now().time().toString(QStringLiteral("HH:mm:ss")) + texto);
}

// Writes the same text to the coupon log and to the audit records, so the figures behind a coupon
// can be followed in either.
void emissao_cupom_complementar::Rastro(const QString& texto)
{
    Log(QStringLiteral(" - ") + texto);
    GravaAuditoria(1, kTelaComplementar, 33, texto);
}

void emissao_cupom_complementar::Form_Activate()
{
    GravaAuditoria(1, kTelaComplementar, kvt::shell::AuditoriaAbertura);
    Log(QStringLiteral(" - Emissão do Cupom Complementar (5): A Emissão do Cupom Complementar Foi Aberta"));
    // Activation can happen many times while the screen is open; today's date is put in only while
    // the issue date is not valid, so a range already typed is kept.
    if (!dataEmissao().isValid()) {
        const QString hoje = DataTexto(kvt::clock::today());
        msk_data->setText(hoje);
        msk_data_i->setText(hoje);
        msk_data_f->setText(hoje);
        cmd_imprimir->setFocus();
    }
}

void emissao_cupom_complementar::msk_data_KeyPress(int& k)
{
    if (TeclaEnter(k)) msk_data_i->setFocus();
}
void emissao_cupom_complementar::msk_data_i_KeyPress(int& k)
{
    if (TeclaEnter(k)) msk_data_f->setFocus();
}
void emissao_cupom_complementar::msk_data_f_KeyPress(int& k)
{
    if (TeclaEnter(k)) cmd_visualizar->setFocus();
}
// Selects the first two characters, so that typing replaces them at once.
void emissao_cupom_complementar::msk_data_i_GotFocus() { msk_data_i->setSelection(0, 2); }
void emissao_cupom_complementar::msk_data_f_GotFocus() { msk_data_f->setSelection(0, 2); }

void emissao_cupom_complementar::cmd_data_Click() { Calendario(msk_data, cmd_visualizar, nullptr, QString()); }
void emissao_cupom_complementar::cmd_data_i_Click() { Calendario(msk_data_i, msk_data_f, cmd_visualizar, QString()); }
void emissao_cupom_complementar::cmd_data_f_Click()
{
    Calendario(msk_data_f, cmd_visualizar, cmd_visualizar, QString());
}

bool emissao_cupom_complementar::TestaImprimeEncerrante()
{
    return LeIni(QStringLiteral("CUPOM FISCAL"), QStringLiteral("Imprime Encerrante"), gArquivoIni) == u"SIM";
}

// Decides whether the printer can take the run; only Bematech is asked, and other brands pass. It
// reads ModoEmissao, so the mode must be set before the call: in a print run it may close or
// cancel a coupon left open, in a preview it leaves that coupon alone.
bool emissao_cupom_complementar::ValidaECF()
{
    if (!estado_.ImpBematech) return true;
    int flags = 0;
    estado_.RetornoEcf = kvt::devices::bematech::Bematech_FI_FlagsFiscais(flags);
    // A coupon a print run cut short left open is settled before anything refuses it; one of
    // another screen stops the run (the clerk told).
    if (estado_.ModoEmissao == 1 && (flags & kvt::devices::bematech::Flag_CupomAberto)) {
        // Set here because the entry check can come before EmiteCupomComplementar fills in the
        // company, and the settling works on this same state.
        estado_.Empresa = gEmpresa;
        if (!ConcluiCupomComplementarInterrompido(estado_)) return false;
        // Read again because settling has changed the printer; the earlier flags would still show
        // the open coupon to the test below.
        estado_.RetornoEcf = kvt::devices::bematech::Bematech_FI_FlagsFiscais(flags);
    }
    if (flags != 0)
        Log(kAssuntoComplementar + QStringLiteral(": Erro na Rotina: ValidaECF - Bematech_FI_FlagsFiscais(i):") +
            QString::number(flags));
    if (flags != 33) return true;
    Log(kAssuntoComplementar + QStringLiteral(": Erro na Rotina: ValidaECF - Cupom Fiscal Aberto - Bematech_FI_FlagsFiscais(i):") +
        QString::number(flags));
    kvt::ui::MsgBox(QStringLiteral("Esta função não poderá ser executada com cupom aberto.\nFeche o cupom que encontra-se aberto."),
                    kvt::ui::vbInformation, QStringLiteral("Cupom Fiscal Aberto!"));
    return false;
}

bool emissao_cupom_complementar::ValidaCampos()
{
    // Dates are checked first, so a wrong range never reaches the printer or settles a coupon.
    if (!ValidaDatas(QStringLiteral("Data final deve ser maior ou igual a "))) return false;
    if (ValidaECF()) return true;
    cmd_sair->setFocus();
    return false;
}

// Prepares one run, and returns false when it cannot start. A preview needs only the mode; a print
// run also needs a new work file, and the mode changes to 1 only once that file exists.
bool emissao_cupom_complementar::IniciaRodada(bool imprimir)
{
    Log(kAssuntoComplementar + (imprimir ? QStringLiteral(": Foi Pedido a Impressão do Período de: ")
                                         : QStringLiteral(": Foi Pedido a Visualização do Período de: ")) +
        msk_data_i->text() + QStringLiteral(" a ") + msk_data_f->text());
    interrompida_ = false;
    if (!imprimir) {
        estado_.ModoEmissao = 0;
        return true;
    }
    if (!arquivo_.cria()) {
        Log(kAssuntoComplementar + QStringLiteral(": Erro ao abrir o arquivo CUPOM_COMPLEMENTAR.TXT"));
        // Closed even though creation failed, so that the next run starts from a closed file.
        arquivo_.fecha();
        return false;
    }
    estado_.ModoEmissao = 1;
    // Cleared for a print run only, since EncerraRodada does not look at it after a preview.
    emissaoIncompleta_ = false;
    return true;
}

QString emissao_cupom_complementar::TextoAuditoria(bool) const
{
    return QStringLiteral("Data Inicial:") + msk_data_i->text() + QStringLiteral(" Data Final:") + msk_data_f->text();
}

// Runs the comparison in the mode IniciaRodada set. False means only that the program is ending; a
// print run that failed still returns true, with interrompida_ telling EncerraRodada to leave the
// printer alone.
bool emissao_cupom_complementar::GeraRelatorio(bool imprimir)
{
    if (!imprimir) {
        try {
            EmiteCupomComplementar();
        } catch (const std::exception&) {
            Log(kAssuntoComplementar + QStringLiteral(": Erro ao abrir o arquivo de impressão"));
        }
        if (encerrado_) return false;
        Log(kAssuntoComplementar + QStringLiteral(": Foi Visualizado"));
        // The question appears only when the ini file asks for readings, and No is the default
        // button, so a hasty Enter prints nothing.
        if (TestaImprimeEncerrante() &&
            kvt::ui::MsgBox(QStringLiteral("Deseja imprimir encerrante de bombas?"),
                            kvt::ui::vbYesNo | kvt::ui::vbQuestion | kvt::ui::vbDefaultButton2,
                            QStringLiteral("Relatório na ECF")) == kvt::ui::vbYes)
            ImprimeEncerrantesEcf(estado_, u'V');
        return true;
    }
    try {
        gString = QStringLiteral("imprimiu|@|");
        EmiteCupomComplementar();
        if (encerrado_) return false;
        Log(kAssuntoComplementar + QStringLiteral(": Foi Impresso"));
    } catch (const std::exception&) {
        Log(kAssuntoComplementar + QStringLiteral(": Erro ao abrir o arquivo CUPOM_COMPLEMENTAR.TXT"));
        // Reached when a write to the work file fails, among other errors. The flag keeps
        // EncerraRodada from printing the readings and from closing the fiscal day after a run
        // that did not finish.
        interrompida_ = true;
    }
    return true;
}

// After a print run, or a report printer refused, the readings on the fiscal printer and the
// day's automatic Z; the entry checked again, since the run may have changed the printer (an
// entry refused once is not checked, and told, a second time).
void emissao_cupom_complementar::EncerraRodada(bool imprimir, bool conferida)
{
    if (!imprimir || encerrado_) return;
    if (conferida && !interrompida_ && ValidaCampos()) {
        if (TestaImprimeEncerrante()) ImprimeEncerrantesEcf(estado_, u'I');
        // The order of the tests matters: with a fuel left without its coupon the Z check is not
        // even called, so the day stays open for another run.
        if (!emissaoIncompleta_ && VerificaReducaoZAutomatica(estado_) == ReducaoZAutomatica::Encerrando)
            encerrado_ = true;
    }
    // Conclui closes the file on the normal path; this covers the runs that never got there, such
    // as one with no pump movement or one stopped by a write error.
    arquivo_.fecha();
}

void emissao_cupom_complementar::cmdImprimiEncerranteAtual_Click()
{
    Log(kAssuntoComplementar + QStringLiteral(": Foi Pedido a Visualização do Período de: ") + msk_data_i->text() +
        QStringLiteral(" a ") + msk_data_f->text());
    // Mode 0 keeps ValidaECF from settling an interrupted coupon just because the totalizers were
    // requested.
    estado_.ModoEmissao = 0;
    if (ValidaCampos()) ImprimeEncerranteAtual(estado_);
}

// The body of both preview and print. It reads the pump litres, sets the coupon litres against
// them, passes each fuel to GravaLinha as one line or several, and lets Conclui finish the report
// and issue the coupons. In a print run with automation it then settles the fuellings of the
// range. Failures to write the work file leave it as exceptions, which GeraRelatorio catches.
void emissao_cupom_complementar::EmiteCupomComplementar()
{
    const bool imprimir = estado_.ModoEmissao == 1;
    estado_.Empresa = gEmpresa;
    estado_.DataInicial = dataInicial();
    estado_.DataFinal = dataFinal();
    // Marks the coupon number as still to be read, so a number left from an earlier run is not
    // reused.
    estado_.MarcaNumero = u'F';
    foraDoCupom_.clear();
    ModeloRelatorioComplementar modelo{
        RelatorioCupomComplementar::LinhaPeriodo(QStringLiteral("CUPOM COMPLEMENTAR DO PERIODO: "), 34, dataInicial(),
                                                 dataFinal(), dataEmissao()),
        7, QStringLiteral("##,000"), QStringLiteral("##,##0.000")};
    relatorio_ = std::make_unique<RelatorioCupomComplementar>(std::move(modelo));
    // Gives the screen back to the clerk. It is called on the paths that end normally, but not
    // when the program is being ended.
    auto fim = [this] {
        habilitaBotoes(true);
        cmd_sair->setFocus();
    };

    PeriodoComplementar periodo{gEmpresa, dataInicial(), dataFinal(),
                                chbPorFuncionario->isChecked() && estado_.PermitePorFuncionario, estado_.CodigoFuncionario};
    std::vector<CombustivelComplementar> combustiveis;
    // False means there is nothing to compare. The run ends with a message, no report and no
    // coupon, and the text depends on whether one employee or the whole company was asked for.
    if (!LeBombasComplementar(periodo, combustiveis)) {
        if (periodo.porFuncionario) {
            Log(kAssuntoComplementar + QStringLiteral(": Foi Informado ao Usuário que Não Existia abastecimento deste "
                                                      "funcionário no Período."));
            kvt::ui::MsgBox(QStringLiteral("Não existe movimento de abastecimento deste funcionário no período."),
                            kvt::ui::vbInformation, QStringLiteral("Erro de Verificação!"));
        } else {
            Log(kAssuntoComplementar + QStringLiteral(": Foi Informado ao Usuário que Não Existia Movimento de Bomba "
                                                      "Digitado no Período."));
            kvt::ui::MsgBox(QStringLiteral("Não existe movimento de bomba digitada no período."), kvt::ui::vbInformation,
                            QStringLiteral("Erro de Verificação!"));
        }
        fim();
        return;
    }
    // Read now, even when no coupon holds any fuel: the print run issues against this.
    estado_.LitrosCupomApurados.emplace();
    ApuraCoberturaComplementar(periodo, combustiveis, [this](const QString& t) { Log(t); },
                               &*estado_.LitrosCupomApurados);

    for (auto& c : combustiveis) {
        ProdutoComplementarCombustivel produto;
        // A fuel without a product is left out of the report and the work file, and the others go
        // on.
        if (!ProdutoDoCombustivel(gEmpresa, c.codigo, produto)) continue;
        Currency preco;
        // A missing price ends the whole program, not just this fuel. The report begun so far is
        // discarded, and no coupon has gone out yet, because issuing starts only in Conclui, after
        // the loop.
        if (!PrecoComplementar(gEmpresa, c.codigo, produto, preco)) {
            const QString codigo = QString::number(produto.codigo);
            kvt::ui::MsgBox(QStringLiteral("Não foi possível localizar o Preço do Produto!"), kvt::ui::vbCritical,
                            QStringLiteral("Erro Fatal!"));
            Log(kAssuntoComplementar + QStringLiteral(": Erro ao localizar preço de venda do produto: ") + codigo);
            GravaAuditoria(1, kTelaComplementar, 26, QStringLiteral("Erro ao localizar preço do produto=") + codigo);
            relatorio_->roteiro().descarta();
            // Set before the program is told to end, so that GeraRelatorio and EncerraRodada
            // return without touching the printer if control comes back to them.
            encerrado_ = true;
            kvt::shell::EncerraPrograma();
            return;
        }
        // Can be zero or negative when the coupons cover the pumps; such a fuel still appears in
        // the report, but GravaLinha does not issue it.
        const Currency diferenca = c.litrosBomba - c.litrosCupom;
        c.valorBomba = c.litrosBomba * preco;
        const QString codigo = Format(produto.codigo, QStringLiteral("0000"));
        Rastro(QStringLiteral("Tipo de Combustivel: ") + c.codigo + QStringLiteral(" - Cod.Produto: ") + codigo);
        Rastro(QStringLiteral("Qtd Bomba: ") + NumeroSimples(c.litrosBomba) + QStringLiteral(" - Qtd Cupom: ") +
               NumeroSimples(c.litrosCupom) + QStringLiteral(" - Qtd Diferença: ") + NumeroSimples(diferenca));
        cParametro limite;
        if (!limite.LocalizarNome(1, QStringLiteral("CUPOM COMPLEMENTAR PROD:") + codigo + QStringLiteral(" Qtd Maxima")))
            Rastro(QStringLiteral("*** ATENÇÃO *** Não existe limite configurado."));
        else if (limite.ValorNumerico < diferenca)
            Rastro(QStringLiteral("Qtd Diferença passou de: ") + NumeroSimples(diferenca) + QStringLiteral(" para: ") +
                   NumeroSimples(diferenca));
        else
            Rastro(QStringLiteral("O limite: ") + NumeroSimples(limite.ValorNumerico) +
                   QStringLiteral(" está acima da Diferença: ") + NumeroSimples(diferenca));

        // Only a print run splits. 20000 litres at 5.459 become lines of 9500, 9500 and 1000
        // litres, worth 51860.50, 51860.50 and 5459.00. In a preview the same fuel stays on one
        // line with its pump and coupon figures.
        if (imprimir && diferenca >= kLitrosDivisao) {
            Currency litros = diferenca;
            Currency valor = c.valorBomba - c.valorCupom;
            while (litros >= kLitrosParte) {
                const Currency parte = (kLitrosParte * preco).round(2, kvt::Rounding::HalfEven);
                // The coupon litres go in as zero because the difference has already been taken;
                // passing them again would subtract them from every part.
                GravaLinha(produto, preco, Currency(), Currency(), kLitrosParte, parte);
                litros -= kLitrosParte;
                valor -= parte;
            }
            // The rest, always below 9500 litres. It is zero when the difference is an exact
            // multiple, as with 19000, and then the line reaches the report but not the work file.
            GravaLinha(produto, preco, Currency(), Currency(), litros, valor);
        } else {
            GravaLinha(produto, preco, c.litrosCupom, c.valorCupom, c.litrosBomba, c.valorBomba);
        }
    }

    // A report that never began has nothing to total or show, and no coupon is issued.
    if (relatorio_->iniciado()) Conclui();
    if (imprimir && gAutomacao) {
        // The fuellings of the range count as settled by the complementary coupon.
        cMovimentoAbastecimento abastecimento;
        // An employee's run settles only that employee's fuellings; settling the whole range would
        // also mark those of colleagues the run never counted. A write error on the work file
        // throws before this point, so the fuellings are then left as they were.
        if (periodo.porFuncionario
                ? !abastecimento.DescarregaAbastecimentosFuncionario(gEmpresa, periodo.inicial, periodo.final,
                                                                     estado_.NumeroEcf, QStringLiteral("CP"),
                                                                     periodo.funcionario)
                : !abastecimento.DescarregaAbastecimentos(gEmpresa, periodo.inicial, periodo.final, estado_.NumeroEcf,
                                                          QStringLiteral("CP")))
            kvt::ui::MsgBox(periodo.porFuncionario
                                ? QStringLiteral("Não foi possível descarregar os abastecimentos deste funcionário!")
                                : QStringLiteral("Não foi possível descarregar os abastecimentos!"),
                            kvt::ui::vbExclamation, QStringLiteral("Erro de Descarregamento"));
    }
    fim();
}

// Finishes the report and, in a print run, turns the work file into coupons. The order is fixed:
// end mark, close, print the comparison, issue. The result decides what the clerk is told and
// whether EncerraRodada may go on to the automatic Z.
void emissao_cupom_complementar::Conclui()
{
    relatorio_->total();
    if (estado_.ModoEmissao != 1) {
        relatorio_->roteiro().mostra(kTituloComplementar, false);
        return;
    }
    // ImpCupomComplementar reads the file up to this end mark, so the mark must be written and the
    // file closed before the coupons start.
    if (!arquivo_.escreveFim()) throw std::runtime_error("work file");
    arquivo_.fecha();
    // The comparison goes to the printer chosen; the caller still reads that the run printed.
    relatorio_->roteiro().mostra(kTituloComplementar, true);
    gString = QStringLiteral("imprimiu|@|");
    // Leaves emissaoIncompleta_ false: with issuing switched off, no coupon counts as missing and
    // the Z check can still follow.
    if (!estado_.ImprimeCupom) return;
    const EmissaoCupomComplementar emissao = ImpCupomComplementar(estado_);
    // A run the printer stopped (found off, a coupon of another screen open), or one that left a
    // fuel without its coupon, is not told as done, and the day is not closed after it.
    const QStringList naoEmitidos = foraDoCupom_ + emissao.naoEmitidos;
    // Joins the items GravaLinha kept out of the file with those refused while issuing; a single
    // one of either kind is enough to hold back the automatic Z.
    emissaoIncompleta_ = emissao.interrompida || !naoEmitidos.isEmpty();
    // Returns before both messages below, so an interrupted run is never announced as concluded.
    if (emissao.interrompida) return;
    if (!naoEmitidos.isEmpty()) {
        AvisaCupomComplementarNaoEmitido(naoEmitidos, kAssuntoComplementar);
        return;
    }
    Log(kAssuntoComplementar + QStringLiteral(": O Usuário foi Informado da Conclusão da Impressão"));
    kvt::ui::MsgBox(QStringLiteral("Impressão do cupom complementar concluída"), kvt::ui::vbInformation,
                    QStringLiteral("Impressão Concluída!"));
}

// Adds one row to the report and, in a print run, the matching item to the work file. The row
// always comes first, so the report also shows fuels that need no coupon or cannot have one.
void emissao_cupom_complementar::GravaLinha(const ProdutoComplementarCombustivel& produto, Currency preco,
                                            Currency litrosCupom, Currency valorCupom, Currency litrosBomba,
                                            Currency valorBomba)
{
    const Currency litros = (litrosBomba - litrosCupom).round(3, kvt::Rounding::HalfAwayFromZero);
    // Worked out from the rounded litres, so that litres, price and value agree on the coupon:
    // 12.345 litres at 5.459 give 67.39. The value issued is this one, not the difference between
    // valorBomba and valorCupom.
    const Currency valor = (litros * preco).round(2, kvt::Rounding::HalfAwayFromZero);
    relatorio_->produto({produto.codigo, produto.nome, produto.unidade, litrosCupom, valorCupom, litrosBomba,
                         valorBomba, litros, valor});
    // Previews stop here, and so do fuels whose coupons already reach or pass the pump litres.
    if (estado_.ModoEmissao != 1 || litrosBomba - litrosCupom <= Currency()) return;
    const ItemCupomComplementar item{produto.codigo, produto.nome.trimmed(), produto.unidade, produto.aliquota,
                                     litros, preco, valor};
    // An empty text means the item fits the coupon layout; otherwise it holds the reason, which
    // goes to the log.
    const QString fora = ItemForaDoCupom(kLayoutCupomCombustivel, item);
    if (!fora.isEmpty()) {
        Log(kAssuntoComplementar + QStringLiteral(": Produto fora do cupom - Cod.Produto=") +
            QString::number(produto.codigo) + QStringLiteral(" - ") + fora);
        // Kept for Conclui, which adds it to the list shown to the clerk; the remaining fuels are
        // still written.
        foraDoCupom_ << DescricaoItemNaoEmitido(item);
        return;
    }
    // Thrown rather than skipped: a missing line would leave a fuel without its coupon and nobody
    // told. GeraRelatorio catches it and marks the run interrupted before any coupon is issued.
    if (!arquivo_.escreve(item)) throw std::runtime_error("work file");
}

}  // namespace kvt::fiscal
