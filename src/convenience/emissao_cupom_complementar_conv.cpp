/*
 * Compares the shop sales of a date range with the live fiscal coupon lines, product by product,
 * and on a print run issues the uncovered quantities as one Bematech coupon. GeraRelatorio builds
 * the report and writes the items to a work file; ImpCupomComplementar closes that file, reads it
 * back and sells the items one at a time. Each item is locked, measured again, recorded, sold and
 * only then committed, and that order must hold. The coupon's number, date, time, sequence and
 * total are members shared by these steps. The typed dates select the sales, while recorded lines
 * carry the printer's date.
 */
#include "convenience/emissao_cupom_complementar_conv.h"

#include "convenience/lst_venda_conveniencia.h"
#include "devices/bematech.h"
#include "fiscal/cupom_complementar_ecf.h"
#include "fiscal/emissao_cupom_complementar_apuracao.h"
#include "fiscal/emissao_cupom_complementar_relatorio.h"
#include "fiscal/kvt_fiscal.h"
#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cAliquota.h"
#include "records/cEcf.h"
#include "records/cLiberacaoDigitacao.h"
#include "records/cMovimentoCupomFiscal.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_logs.h"
#include "shell/kvt_programas.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <exception>
#include <map>

namespace kvt::convenience {

using kvt::Currency;
using kvt::fiscal::ItemCupomComplementar;
using kvt::shell::DataTexto;
using kvt::shell::TeclaEnter;
namespace bema = kvt::devices::bematech;

namespace {

// One key serves the program opener, the base form and the audit entry, so all of them name the
// screen alike.
const QString kTelaCupomConv = QStringLiteral("emissao_cupom_complementar_conv");
const QString kAssuntoCupomConv = QStringLiteral(" - Emissão do Cupom Complementar de Conveniência");

// Halves move away from zero at two places: 2.345 gives 2.35 and -2.345 gives -2.35.
Currency duasCasasCupom(Currency v) { return v.round(2, kvt::Rounding::HalfAwayFromZero); }
// Three places, for the unit price and quantity of a coupon item: 1.2345 gives 1.235.
Currency tresCasasCupom(Currency v) { return v.round(3, kvt::Rounding::HalfAwayFromZero); }

}  // namespace

// Hands over factories, not screens: each lambda builds a new form without a parent when it is
// called, so nothing is created here.
void registraRelatoriosConveniencia()
{
    kvt::shell::registraTela(kTelaCupomConv, [] { return new emissao_cupom_complementar_conv(); });
    kvt::shell::registraTela(QStringLiteral("lst_venda_conveniencia"), [] { return new lst_venda_conveniencia(); });
}

// Reads the till's set-up once, when the form is built. Where a lookup finds nothing the member
// defaults stay: period 5 and ECF number 1.
emissao_cupom_complementar_conv::emissao_cupom_complementar_conv(QWidget* parent)
    : RelatorioComDatas(kTelaCupomConv, QStringLiteral("Emissão do Cupom Complementar (Conveniência)"), true, parent)
{
    // Each call places the second widget right after the first, so the calls follow the chain
    // itself: issue date, start, end, preview.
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
        .click(cmd_data_f, [this] { cmd_data_f_Click(); });

    Log(QStringLiteral(" - Emissão do Cupom Complementar de Conveniência(1): Foi Aberta."));
    CentralizaForm(this);
    cLiberacaoDigitacao janela;
    if (janela.LocalizarCodigo(gEmpresa, 3)) periodoCupom_ = janela.PeriodoInicial.trimmed().toInt();
    // Kept in a member because the fiscal code of each item's tax rate is looked up by this series
    // when the coupon is issued.
    serieEcf_ = LeIni(QStringLiteral("CUPOM FISCAL"), QStringLiteral("Serie ECF"), gArquivoIni);
    cEcf ecf;
    if (ecf.LocalizarSerie(gEmpresa, serieEcf_)) numeroEcf_ = ecf.NumeroEcf;
}

// The time is joined straight to the text, so each message brings its own " - " at the start.
void emissao_cupom_complementar_conv::Log(const QString& texto)
{
    CriaLogCupom(kvt::clock::now().time().toString(QStringLiteral("HH:mm:ss")) + texto);
}

// The audit entry and the log line are written on each call, but the dates are filled only while
// the issue date is not valid, so a later activation leaves typed dates alone.
void emissao_cupom_complementar_conv::Form_Activate()
{
    GravaAuditoria(1, kTelaCupomConv, kvt::shell::AuditoriaAbertura);
    Log(QStringLiteral(" - Emissão do Cupom Complementar (5): A Emissão do Cupom Complementar Foi Aberta"));
    if (!dataEmissao().isValid()) {
        const QString hoje = DataTexto(kvt::clock::today());
        msk_data->setText(hoje);
        msk_data_i->setText(hoje);
        msk_data_f->setText(hoje);
        cmd_imprimir->setFocus();
    }
}

// Enter leads through the fields along the same path as the tab order: issue date, start, end,
// preview.
void emissao_cupom_complementar_conv::msk_data_KeyPress(int& k)
{
    if (TeclaEnter(k)) msk_data_i->setFocus();
}
void emissao_cupom_complementar_conv::msk_data_i_KeyPress(int& k)
{
    if (TeclaEnter(k)) msk_data_f->setFocus();
}
void emissao_cupom_complementar_conv::msk_data_f_KeyPress(int& k)
{
    if (TeclaEnter(k)) cmd_visualizar->setFocus();
}
void emissao_cupom_complementar_conv::msk_data_i_GotFocus() { msk_data_i->setSelection(0, 2); }
void emissao_cupom_complementar_conv::msk_data_f_GotFocus() { msk_data_f->setSelection(0, 2); }

void emissao_cupom_complementar_conv::cmd_data_Click() { Calendario(msk_data, cmd_visualizar, nullptr, QStringLiteral(" ")); }
void emissao_cupom_complementar_conv::cmd_data_i_Click()
{
    Calendario(msk_data_i, msk_data_f, cmd_visualizar, QStringLiteral(" "));
}
void emissao_cupom_complementar_conv::cmd_data_f_Click()
{
    Calendario(msk_data_f, cmd_visualizar, cmd_visualizar, QStringLiteral(" "));
}

// The date checks are made by ValidaDatas; this screen supplies only its wording.
bool emissao_cupom_complementar_conv::ValidaCampos()
{
    return ValidaDatas(QStringLiteral("Data final deve ser maior ou igual a "));
}

// The list is built from the shop's products and the coupon sums are then laid over it, so a
// product found only on coupons does not appear. Both queries take in the two end dates and leave
// out cancelled items and cancelled coupons. A product without coupon lines keeps zero sums.
std::vector<ProdutoComplementar> ApuraComplementarConveniencia(int empresa, const QDate& inicial, const QDate& final,
                                                               bool* vendas)
{
    std::vector<ProdutoComplementar> lista;
    // The shop's sums of the range, with each product's sub-group, in one grouped query.
    const auto loja = gConexao->AbreRecordset(
        QStringLiteral(R"(SELECT v.[Codigo do Produto], p.Nome, p.Unidade, p.[Codigo da Aliquota], s.Nome AS SubGrupo,
 SUM(v.Quantidade) AS Quantidade, SUM(v.[Valor Total]) AS Valor
 FROM Movimento_Venda_Conveniencia v JOIN Produto p ON p.Codigo = v.[Codigo do Produto]
 LEFT JOIN Sub_Grupo s ON s.Codigo = p.[Codigo do SubGrupo]
 WHERE v.Empresa = ? AND v.Data >= ? AND v.Data <= ? AND v.[Item Cancelado] = 0 AND v.[Cupom Cancelado] = 0
 GROUP BY v.[Codigo do Produto], p.Nome, p.Unidade, p.[Codigo da Aliquota], p.[Codigo do SubGrupo], s.Nome)"),
        {empresa, inicial, final});
    // Set before the sub-group filter, so it can be true while the returned list is empty: there
    // were sales, but none of them belongs on this coupon.
    if (vendas) *vendas = loja.count() > 0;
    if (loja.count() == 0) return lista;
    std::map<int, size_t> indice;
    for (int i = 0; i < loja.count(); ++i) {
        const auto subGrupo = loja.at(i, QStringLiteral("SubGrupo"));
        // Products of a missing sub-group, or of one whose name holds "...", stay off the coupon.
        if (subGrupo.isNull() || subGrupo.toString().contains(QStringLiteral("..."))) continue;
        ProdutoComplementar p;
        p.codigo = loja.at(i, 0).toInt();
        // The name is cut to 40 characters and the unit to 2 here, so the report and the work file
        // get the same short texts.
        p.nome = loja.at(i, 1).toString().left(40);
        p.unidade = loja.at(i, 2).toString().left(2);
        p.aliquota = loja.at(i, 3).toInt();
        p.quantidadeLoja = loja.at(i, QStringLiteral("Quantidade")).toCurrency();
        p.valorLoja = loja.at(i, QStringLiteral("Valor")).toCurrency();
        // Taken before push_back, while size() is still the position the product will have: the
        // first one gets 0. These positions hold only until the list is sorted, so the coupon sums
        // must be filled in first.
        indice[p.codigo] = lista.size();
        lista.push_back(p);
    }
    // What live coupon lines of the range already hold, per product.
    const auto cupons = gConexao->AbreRecordset(
        QStringLiteral(R"(SELECT [Codigo do Produto], SUM(Quantidade) AS Quantidade, SUM([Valor Total]) AS Valor
 FROM Movimento_Cupom_Fiscal WHERE Empresa = ? AND Data >= ? AND Data <= ?
 AND [Cupom Cancelado] = 0 AND [Item Cancelado] = 0 GROUP BY [Codigo do Produto])"),
        {empresa, inicial, final});
    for (int i = 0; i < cupons.count(); ++i) {
        const auto achado = indice.find(cupons.at(i, 0).toInt());
        if (achado == indice.end()) continue;
        auto& p = lista[achado->second];
        p.quantidadeCupom = cupons.at(i, QStringLiteral("Quantidade")).toCurrency();
        p.valorCupom = cupons.at(i, QStringLiteral("Valor")).toCurrency();
    }
    // Must come last, as it moves the elements whose positions indice holds. Products of equal
    // name are ordered by code, which keeps the order the same from run to run.
    std::stable_sort(lista.begin(), lista.end(), [](const ProdutoComplementar& a, const ProdutoComplementar& b) {
        return a.nome != b.nome ? a.nome < b.nome : a.codigo < b.codigo;
    });
    return lista;
}

// The result speaks of sales in the range, not of the list. A range holding only filtered products
// gives true with an empty lista_, and the clerk is then not told that there were no sales.
bool emissao_cupom_complementar_conv::ApuraLista()
{
    bool vendas = false;
    lista_ = ApuraComplementarConveniencia(gEmpresa, dataInicial(), dataFinal(), &vendas);
    return vendas;
}

namespace {
// Must stay below kAssuntoCupomConv, from which it is built: such constants of one source file are
// initialised in the order they are defined.
const QString kErroArquivoConv = kAssuntoCupomConv + QStringLiteral(": Erro ao abrir o arquivo CUPOM_COMPLEMENTAR.TXT");
}

// A preview creates no work file. When a print run cannot create it, the failure is logged and
// false goes back to the base class.
bool emissao_cupom_complementar_conv::IniciaRodada(bool imprimir)
{
    Log(kAssuntoCupomConv + (imprimir ? QStringLiteral(": Foi Pedido a Impressão do Período de: ")
                             : QStringLiteral(": Foi Pedido a Visualização do Período de: ")) +
        msk_data_i->text() + QStringLiteral(" a ") + msk_data_f->text());
    if (imprimir && !arquivo_.cria()) {
        Log(kErroArquivoConv);
        return false;
    }
    return true;
}

// Covers the print runs that end before ImpCupomComplementar, such as a range without sales. After
// a full run it is a second close, since that method closes the file before reading it.
void emissao_cupom_complementar_conv::EncerraRodada(bool, bool) { arquivo_.fecha(); }

// One loop feeds both kinds of run: each product of the list goes to the report, and on a print
// run those with something uncovered also go to the work file. The coupon is issued only after the
// report is concluded.
bool emissao_cupom_complementar_conv::GeraRelatorio(bool imprimir)
{
    const QString& erroArquivo = kErroArquivoConv;
    // Filled in two places, by the loop below and by ImpCupomComplementar, so it is emptied once,
    // ahead of both.
    naoEmitidos_.clear();
    if (imprimir) gString = QStringLiteral("imprimiu|@|");

    try {
        if (!ApuraLista()) {
            Log(kAssuntoCupomConv + QStringLiteral(": Foi Informado ao Usuário que Não Existia Venda de Conveniência Digitada"
                                          " no Período Informado."));
            kvt::ui::MsgBox(QStringLiteral("Não existe venda de conveniência digitada no período informado."),
                            kvt::ui::vbInformation, QStringLiteral("Sem Movimento!"));
        } else {
            kvt::fiscal::RelatorioCupomComplementar relatorio({kvt::fiscal::RelatorioCupomComplementar::LinhaPeriodo(
                                                                   QStringLiteral("CUPOM COMPLEMENTAR DE CONVENIENCIA DO PERIODO....: "),
                                                                   54, dataInicial(), dataFinal(), dataEmissao()),
                                                               6, QStringLiteral("#,000"), QStringLiteral("###,###,##0.00")});
            for (const auto& p : lista_) {
                // A product without quantity has no unit price: its value is not divided.
                const Currency preco =
                    p.quantidadeLoja.isZero() ? Currency() : duasCasasCupom(p.valorLoja / p.quantidadeLoja);
                // With 10 sold for 25.00 and 4 on coupons, the price is 2.50, 6.00 remain and
                // their value is 15.00. The value comes from the rounded price, so cents can
                // differ from the shop's total: 3 sold for 10.00 with none covered give 3.33 each
                // and 9.99.
                const Currency qComplementar = duasCasasCupom(p.quantidadeLoja - p.quantidadeCupom);
                const Currency vComplementar = duasCasasCupom(qComplementar * preco);
                relatorio.produto({p.codigo, p.nome, p.unidade, p.quantidadeCupom, p.valorCupom, p.quantidadeLoja,
                                   p.valorLoja, qComplementar, vComplementar});
                // A product with more on coupons than sold, say 12 against 10, shows -2.00 in the
                // report and issues nothing.
                if (!imprimir || qComplementar <= Currency()) continue;
                const ItemCupomComplementar item{p.codigo, p.nome, p.unidade, p.aliquota, qComplementar, preco,
                                                 vComplementar};
                // A text that is not empty is the reason the layout cannot carry the item. The
                // item is logged and listed and the loop goes on, so one such product does not
                // keep the others off the coupon.
                const QString fora = kvt::fiscal::ItemForaDoCupom(kvt::fiscal::kLayoutCupomConveniencia, item);
                if (!fora.isEmpty()) {
                    Log(kAssuntoCupomConv + QStringLiteral(": Produto fora do cupom - Cod.Produto=") + QString::number(p.codigo) +
                        QStringLiteral(" - ") + fora);
                    naoEmitidos_ << kvt::fiscal::DescricaoItemNaoEmitido(item);
                    continue;
                }
                // A failed write leaves by exception, past the call to ImpCupomComplementar, so no
                // coupon is issued from a partial file.
                if (!arquivo_.escreve(item)) throw std::runtime_error("work file");
            }
            if (relatorio.iniciado()) {
                relatorio.total();
                if (!imprimir) {
                    relatorio.roteiro().mostra(QStringLiteral("Emissão do Cupom Complementar"), false);
                } else {
                    // The end must be written before ImpCupomComplementar closes the file and
                    // reads it back. A failure here stops the run before the report is concluded
                    // or anything is sold.
                    if (!arquivo_.escreveFim()) throw std::runtime_error("work file");
                    relatorio.roteiro().conclui();
                    // Must run before naoEmitidos_ is tested, because it adds the items refused by
                    // the database or the printer. It also answers true when there was nothing to
                    // issue, so the completion message follows a fully covered range too.
                    const bool enviado = ImpCupomComplementar();
                    if (!naoEmitidos_.isEmpty()) {
                        // A product left without its coupon: the run is not told as done.
                        kvt::fiscal::AvisaCupomComplementarNaoEmitido(naoEmitidos_, kAssuntoCupomConv);
                    } else if (enviado) {
                        Log(QStringLiteral(" - Emissão do Cupom Complementar: O Usuário foi Informado da Conclusão da"
                                           " Impressão"));
                        kvt::ui::MsgBox(QStringLiteral("Impressão do cupom complementar concluída"),
                                        kvt::ui::vbInformation, QStringLiteral("Impressão Concluída!"));
                    }
                }
            }
        }
    } catch (const std::exception&) {
        Log(erroArquivo);
    }
    FocoAoFim(cmd_sair);
    Log(kAssuntoCupomConv + (imprimir ? QStringLiteral(": Foi Impresso") : QStringLiteral(": Foi Visualizado")));
    return true;
}

// Fills numeroCupom_, dataCupom_ and horaCupom_, which AtualizaTabelaCupomFiscal puts on each
// line, so it has to run before the first item is recorded.
bool emissao_cupom_complementar_conv::BuscaNumeroCupom()
{
    auto falha = [] {
        kvt::ui::MsgBox(QStringLiteral("Não foi possível criar o novo cupom fiscal."), kvt::ui::vbCritical,
                        QStringLiteral("BuscaNumeroCupom"));
    };
    if (!ImpressoraBematechLigada()) {
        falha();
        return false;
    }
    try {
        QString numero(6, u' ');
        bema::Bematech_FI_NumeroCupom(numero);
        // With no coupon open the printer tells the last number used, so "000123" means the next
        // coupon is 124. It is read before the coupon is opened, as the number then moves on.
        numeroCupom_ = numero.trimmed().toInt() + 1;
        QString data(6, u' '), hora(6, u' ');
        bema::Bematech_FI_DataHoraImpressora(data, hora);
        // The text holds day, month and year in pairs of digits, the year without its century: a
        // last pair of "07" becomes 2007. The time below is read the same way, as hour, minute and
        // second.
        dataCupom_ = QDate(2000 + data.mid(4, 2).toInt(), data.mid(2, 2).toInt(), data.left(2).toInt());
        horaCupom_ = QTime(hora.left(2).toInt(), hora.mid(2, 2).toInt(), hora.mid(4, 2).toInt());
    } catch (const std::exception&) {
        falha();
    }
    return true;
}

// Works in stages: read the file, settle a coupon left open, get the new number, issue item by
// item, then close or cancel. An item that fails is added to naoEmitidos_ and the loop goes on,
// except after a failed commit, which ends it. Items already covered by other coupons are skipped
// with a log line only.
bool emissao_cupom_complementar_conv::ImpCupomComplementar()
{
    // Closed first, so that the reader finds all that was written.
    arquivo_.fecha();
    const auto leitura = kvt::fiscal::LeCupomComplementar(kvt::fiscal::kLayoutCupomConveniencia);
    const QString erro = QStringLiteral(" - Emissão do Cupom Complementar: Erro ImpCupomComplementar - ");
    // A line that is not of the file's layout is never sent: nothing of the coupon is.
    if (!leitura.lido || leitura.recusada()) {
        Log(erro + (leitura.lido ? leitura.linhaRecusada : leitura.erro));
        return false;
    }
    // A coupon an earlier run left open is settled first; one of another screen stops this run.
    if (ImpressoraBematechLigada() && !ConcluiCupomInterrompido()) return false;
    // Tested only after an open coupon was settled, so a print run with nothing to issue still
    // clears the printer.
    if (leitura.itens.empty()) {
        Log(kAssuntoCupomConv + QStringLiteral(": Não existe ítem a ser impresso"));
        return true;
    }
    Log(kAssuntoCupomConv + QStringLiteral(": Foi Acionado a Abertura do CF"));
    // With the printer off nothing is sent and nothing recorded.
    if (!BuscaNumeroCupom()) return false;
    QString linha;
    bool aberto = false;
    int gravados = 0;
    // Told once the item's transaction is over.
    auto naoGravado = [] {
        kvt::ui::MsgBox(QStringLiteral("Não foi possível gravar este Cupom Complementar!"), kvt::ui::vbInformation,
                        QStringLiteral("Erro de Integridade!"));
    };
    try {
        ordem_ = 0;
        totalCupom_ = Currency();
        cAliquota aliquota;
        for (size_t i = 0; i < leitura.itens.size(); ++i) {
            const auto& item = leitura.itens[i];
            linha = leitura.linhas[int(i)];
            Log(kAssuntoCupomConv + QStringLiteral(": Foi Acionado a Emissão do C.F. da linha =") + linha);
            // Counts the items of the file from 1 and advances for skipped ones too. If the second
            // of three items is already covered, the recorded lines have the orders 1 and 3.
            ++ordem_;
            const QString codigoFiscal =
                aliquota.LocalizarCodigo(serieEcf_, item.aliquota) ? aliquota.CodigoFiscal : QStringLiteral("II");
            const Currency preco = tresCasasCupom(item.precoUnitario);
            Currency qtd = tresCasasCupom(item.quantidade);
            // Takes qtd by reference, so the listed quantity is the one in force when the item
            // fails: reduced if the cut below has already been made.
            auto naoEmitido = [&] {
                ItemCupomComplementar enviado = item;
                enviado.quantidade = qtd;
                naoEmitidos_ << kvt::fiscal::DescricaoItemNaoEmitido(enviado);
            };
            // The item is taken inside the transaction that records it, under the lock of the
            // coupon lines: another till issuing the same sales meanwhile finds them covered. The
            // line is kept only when the printer sold the item.
            kvt::db::Transacao t(*gConexao);
            if (!t.aberta() || !gConexao->TravaEscritas(QStringLiteral("Movimento_Cupom_Fiscal"))) {
                // Cancelled before the message box, which waits for the clerk; the lock on the
                // coupon lines must not be held meanwhile.
                t.Cancela();
                naoGravado();
                naoEmitido();
                continue;
            }
            // Only what no coupon holds by now goes on this one.
            const Currency descoberto = QuantidadeDescoberta(item);
            if (descoberto <= Currency()) {
                t.Cancela();
                Log(kAssuntoCupomConv + QStringLiteral(": Ítem já coberto por outro cupom - Cod.Produto=") +
                    QString::number(item.codigo));
                continue;
            }
            // The quantity is only lowered here. If the file says 6 and another till has covered 2
            // since, 4 are issued and the log tells 2 covered. If more was sold since, the file's
            // quantity stands.
            if (descoberto < qtd) {
                Log(kAssuntoCupomConv + QStringLiteral(": Ítem coberto em parte por outro cupom - Cod.Produto=") +
                    QString::number(item.codigo) + QStringLiteral(" - Qtd.Coberta:") +
                    kvt::fiscal::NumeroSimples(qtd - descoberto) + QStringLiteral(" - Qtd.Emitida:") +
                    kvt::fiscal::NumeroSimples(descoberto));
                qtd = descoberto;
            }
            // Worked out after the cut, so the recorded total matches the quantity sent: 4 at 2.50
            // give 10.00.
            const Currency total = duasCasasCupom(preco * qtd);
            // Recorded ahead of the sale, but not yet committed: when the database refuses the
            // line, the printer has sold nothing that would need taking back.
            if (!AtualizaTabelaCupomFiscal(item, preco, qtd, total)) {
                t.Cancela();
                naoGravado();
                naoEmitido();
                continue;
            }
            // Opened only when the first item is ready to be sold, so a run whose items are all
            // covered or refused by the database opens no coupon.
            if (!aberto) {
                bema::Bematech_FI_AbreCupom(QString());
                aberto = true;
            }
            const int r = bema::Bematech_FI_VendeItemDepartamento(
                Format(item.codigo, QStringLiteral("#,##0")), item.nome, codigoFiscal, kvt::fiscal::PrecoBematech(preco),
                kvt::fiscal::QuantidadeBematech(qtd), kvt::fiscal::AjusteItemBematech(Currency()),
                kvt::fiscal::AjusteItemBematech(Currency()), QStringLiteral("01"), item.unidade);
            if (r != 1) {   // the transaction goes with the refused item
                naoEmitido();
                continue;
            }
            if (!t.Confirma()) {
                // Sold but not recorded: taken back on the printer, and the coupon takes no more.
                bema::Bematech_FI_CancelaItemAnterior();
                Log(kAssuntoCupomConv + QStringLiteral(": Não foi possível gravar este cupom - ítem cancelado na impressora") +
                    QStringLiteral(" - xNumeroCupom=") + QString::number(numeroCupom_) + QStringLiteral(" - xOrdem=") +
                    QString::number(ordem_));
                naoGravado();
                naoEmitido();
                // The remaining items will not be tried, so they are listed here with the file's
                // quantity, rounded as the loop would have done.
                for (size_t j = i + 1; j < leitura.itens.size(); ++j) {
                    ItemCupomComplementar resto = leitura.itens[j];
                    resto.quantidade = tresCasasCupom(resto.quantidade);
                    naoEmitidos_ << kvt::fiscal::DescricaoItemNaoEmitido(resto);
                }
                break;
            }
            // Counted only after the commit, so totalCupom_ is the sum of the recorded lines,
            // which is the amount paid at the closing.
            ++gravados;
            totalCupom_ += total;
        }
        // The catch below logs this text; emptied here, it does not blame the last item for an
        // error in the closing.
        linha.clear();
        if (aberto && gravados == 0) {
            // Nothing of the coupon was sold: it is cancelled, never left open without a payment.
            const int r = bema::Bematech_FI_CancelaCupom();
            Log(kAssuntoCupomConv + QStringLiteral(": Nenhum ítem foi aceito - cupom cancelado na impressora - BemaRetorno=") +
                QString::number(r));
        } else if (aberto) {
            FechaCupomComplementar(totalCupom_);
            Log(QStringLiteral(" - Emissão do Cupom Complementar Conveniência: Foi finalizado com sucesso!"));
            // Each line was recorded with its own total as the amount received; the update is
            // given the total of the whole coupon.
            cMovimentoCupomFiscal c;
            c.FormaPagamento = 1;
            c.ValorRecebido = totalCupom_;
            if (!c.AlterarFormaPagamento(gEmpresa, numeroEcf_, numeroCupom_, dataCupom_))
                Log(erro + QStringLiteral("Não foi possível alterar a forma de pagamento!"));
        }
    } catch (const std::exception&) {
        // An exception can leave the coupon open on the printer. ConcluiCupomInterrompido then
        // settles it at the next print run.
        Log(erro + linha);
    }
    return true;
}

// The printer wants this order: start of the closing, payment, footer. The start carries a zero
// adjustment, so the payment equals the sum of the items; it is left out when the closing had
// already begun.
int emissao_cupom_complementar_conv::FechaCupomComplementar(Currency total, bool fechamentoIniciado)
{
    if (!fechamentoIniciado)
        bema::Bematech_FI_IniciaFechamentoCupom(QStringLiteral("D"), QStringLiteral("$"), kvt::fiscal::ValorBematech(Currency()));
    bema::Bematech_FI_EfetuaFormaPagamentoDescricaoForma(kvt::fiscal::FormaDinheiroBematech(),
                                                         kvt::fiscal::ValorBematech(total), QString());
    return bema::Bematech_FI_TerminaFechamentoCupom(kvt::fiscal::RodapeCupomComplementar());
}

// Uses the same filters as ApuraComplementarConveniencia, for one product and in one query. A side
// without lines counts as 0, and the result can be negative: 10 sold against 12 on coupons give
// -2.00.
Currency emissao_cupom_complementar_conv::QuantidadeDescoberta(const ItemCupomComplementar& item)
{
    // The product's shop sales of the range less its live coupon lines, read again under the lock.
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral(R"(SELECT (SELECT COALESCE(SUM(Quantidade), 0) FROM Movimento_Venda_Conveniencia
 WHERE Empresa = ? AND Data >= ? AND Data <= ? AND [Codigo do Produto] = ? AND [Item Cancelado] = 0
 AND [Cupom Cancelado] = 0) AS Loja,
 (SELECT COALESCE(SUM(Quantidade), 0) FROM Movimento_Cupom_Fiscal WHERE Empresa = ? AND Data >= ? AND Data <= ?
 AND [Codigo do Produto] = ? AND [Cupom Cancelado] = 0 AND [Item Cancelado] = 0) AS Cupom)"),
        {gEmpresa, dataInicial(), dataFinal(), item.codigo, gEmpresa, dataInicial(), dataFinal(), item.codigo});
    // Zero makes the caller skip the item, so nothing is issued on a balance that could not be
    // read.
    if (rs.failed() || rs.count() != 1) return Currency();
    return duasCasasCupom(rs.at(0, QStringLiteral("Loja")).toCurrency() - rs.at(0, QStringLiteral("Cupom")).toCurrency());
}

// Weighs the printer's count of items against the recorded lines. It must run before
// BuscaNumeroCupom, which takes the number after the one the printer tells and so needs the open
// coupon out of the way.
bool emissao_cupom_complementar_conv::ConcluiCupomInterrompido()
{
    int flags = 0;
    // An answer other than 1, or the open flag clear, is taken as no coupon to settle, and the run
    // goes on.
    if (bema::Bematech_FI_FlagsFiscais(flags) != 1 || !(flags & bema::Flag_CupomAberto)) return true;
    QString numero(6, u' '), itens(4, u' '), data(6, u' '), hora(6, u' ');
    bema::Bematech_FI_NumeroCupom(numero);
    bema::Bematech_FI_UltimoItemVendido(itens);
    bema::Bematech_FI_DataHoraImpressora(data, hora);
    // While a coupon is open the printer tells that coupon's own number, so nothing is added here,
    // unlike in BuscaNumeroCupom.
    const int coo = numero.trimmed().toInt();
    const int impressos = itens.trimmed().toInt();
    // The query below also takes the day before, since a coupon begun just before midnight has its
    // lines under the earlier date.
    const QDate dia(2000 + data.mid(4, 2).toInt(), data.mid(2, 2).toInt(), data.left(2).toInt());
    // The coupon's lines on this printer: a coupon of this screen holds only lines named ".,.".
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral(R"(SELECT COUNT(*) AS Linhas, COALESCE(SUM([Valor Total]), 0) AS Total, MAX(Data) AS Data,
 COALESCE(SUM(CASE WHEN Nome = ? THEN 0 ELSE 1 END), 0) AS Outras FROM Movimento_Cupom_Fiscal
 WHERE Empresa = ? AND [Codigo da Ecf] = ? AND [Numero do Cupom] = ? AND Data >= ? AND Data <= ?)"),
        {QStringLiteral(".,."), gEmpresa, numeroEcf_, coo, dia.addDays(-1), dia});
    const QString assunto = kAssuntoCupomConv + QStringLiteral(": Cupom ") + Format(coo, QStringLiteral("000000")) +
                            QStringLiteral(" encontrado aberto na impressora");
    // One line with another name is enough to leave the coupon alone, and a line with a null name
    // counts as such. A failed query stops the run too, because it cannot be told whose coupon
    // this is.
    if (rs.failed() || rs.at(0, QStringLiteral("Outras")).toInt() > 0) {
        Log(assunto + QStringLiteral(" por outra tela - o cupom complementar não foi emitido"));
        kvt::ui::MsgBox(QStringLiteral("Não foi possível criar o novo cupom fiscal."), kvt::ui::vbCritical,
                        QStringLiteral("BuscaNumeroCupom"));
        return false;
    }
    // The query has no GROUP BY, so it gives one row even when no line matches, with Linhas and
    // Outras at 0. A coupon without lines therefore passes the test above and is cancelled below.
    const int gravados = rs.at(0, QStringLiteral("Linhas")).toInt();
    if (gravados == 0) {
        // Nothing of it was recorded: what it printed is taken back whole.
        const int r = bema::Bematech_FI_CancelaCupom();
        Log(assunto + QStringLiteral(" com ") + QString::number(impressos) +
            QStringLiteral(" ítem(ns) impresso(s) e nenhum gravado - cupom cancelado na impressora - BemaRetorno=") +
            QString::number(r));
        return true;
    }
    // Every item is recorded as soon as the printer sells it: only the last can be unrecorded.
    if (!(flags & bema::Flag_FechamentoIniciado))
        for (int n = impressos; n > gravados; --n) {
            // Goes from the last printed item down: with 5 printed and 4 recorded, only "005" is
            // cancelled. Nothing is cancelled once the closing has begun.
            const int r = bema::Bematech_FI_CancelaItemGenerico(Format(n, QStringLiteral("000")));
            Log(assunto + QStringLiteral(" - ítem ") + QString::number(n) +
                QStringLiteral(" impresso e não gravado, cancelado na impressora - BemaRetorno=") + QString::number(r));
        }
    // Summed from the recorded lines, because totalCupom_ lives only in the form and does not
    // outlast it.
    const Currency total = rs.at(0, QStringLiteral("Total")).toCurrency();
    // A payment already made is refused again by the printer, which then only closes.
    const int r = FechaCupomComplementar(total, flags & bema::Flag_FechamentoIniciado);
    cMovimentoCupomFiscal c;
    c.FormaPagamento = 1;
    c.ValorRecebido = total;
    // Uses the date found on the lines, not the printer's present one, which may already be the
    // following day.
    const bool pago = c.AlterarFormaPagamento(gEmpresa, numeroEcf_, coo, rs.at(0, QStringLiteral("Data")).toDate());
    Log(assunto + QStringLiteral(" - concluído com os ") + QString::number(gravados) +
        QStringLiteral(" ítens gravados, pagos em dinheiro: ") + Format(total, QStringLiteral("###,###,##0.00")) +
        QStringLiteral(" - BemaRetorno=") + QString::number(r) +
        (pago ? QString() : QStringLiteral(" - Não foi possível alterar a forma de pagamento!")));
    // A failed payment update is told only in the log line above; the run still goes on to its own
    // coupon.
    return true;
}

// Takes the line's key from numeroCupom_, ordem_ and dataCupom_, so those must be set for the item
// beforehand. Price and quantity come as parameters because the values sent to the printer are
// rounded, and the quantity may be smaller than the item's.
bool emissao_cupom_complementar_conv::AtualizaTabelaCupomFiscal(const ItemCupomComplementar& item, Currency preco,
                                                                Currency quantidade, Currency total)
{
    const QString chave = QStringLiteral(" - xNumeroCupom=") + QString::number(numeroCupom_) +
                          QStringLiteral(" - xOrdem=") + QString::number(ordem_) + QStringLiteral(" - xData=") +
                          DataTexto(dataCupom_);
    cMovimentoCupomFiscal c;
    c.Empresa = gEmpresa;
    c.NumeroCupom = numeroCupom_;
    c.Ordem = ordem_;
    // The printer's date, not the issue date typed on the form, which only goes to the report's
    // heading.
    c.Data = dataCupom_;
    c.Hora = horaCupom_;
    c.DataCupom = dataCupom_;
    c.Periodo = QString::number(periodoCupom_);
    c.TipoMovimento = QStringLiteral("1");
    c.CodigoCliente = 0;
    c.CodigoConveniado = 0;
    c.CodigoProduto = item.codigo;
    c.ValorUnitario = preco;
    c.Quantidade = quantidade;
    c.ValorTotal = total;
    // Goes with the cash payment sent by FechaCupomComplementar and is repeated in both calls of
    // AlterarFormaPagamento; a change has to reach all of them.
    c.FormaPagamento = 1;
    c.ValorRecebido = total;
    c.NumeroCheque = QString();
    c.Operador = 0;
    c.Situacao = 1;
    c.CupomCancelado = false;
    c.ItemCancelado = false;
    c.CodigoAliquota = item.aliquota;
    c.ValorDesconto = Currency();
    // The mark by which ConcluiCupomInterrompido knows this screen's coupons. Changed here alone,
    // it would make an interrupted coupon pass for another screen's and stop the next print run.
    c.Nome = QStringLiteral(".,.");
    c.CPFCNPJ = QString();
    c.ValorDescontoEmbutido = Currency();
    c.CodigoEcf = numeroEcf_;
    if (c.Incluir()) return true;
    Log(QStringLiteral(" - Emissão do Cupom Complementar Conveniência: Não foi possível gravar este cupom") + chave);
    return false;
}

}  // namespace kvt::convenience
