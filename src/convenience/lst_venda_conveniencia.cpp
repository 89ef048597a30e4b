/*
 * Prints the convenience store sales of a range of dates, periods and cash boxes, and compares
 * them with the cash composition of the same dates and periods. The form checks the choices and
 * copies them into a SelecaoVendas; SelecionaVendasConveniencia turns that into one query and
 * returns its rows as LinhaVenda values. RelatorioVendas then walks those rows twice, first for
 * the sold items and then for the cancelled ones, building a print script in roteiro_. Both walks
 * add to running totals that the closing sections read, so the sections must be printed in that
 * order.
 */
#include "convenience/lst_venda_conveniencia.h"

#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cConfiguracao.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace kvt::convenience {

using kvt::Currency;
using kvt::shell::DataTexto;
using kvt::shell::LinhaModelo;
using kvt::shell::TeclaEnter;

namespace {

const QString kTelaVendas = QStringLiteral("lst_venda_conveniencia");
const QString kTituloRecusaVendas = QStringLiteral("Dados incompleto!");
// Compared with the line count of roteiro_ in quebra: at 59 lines the page goes on, at 60 it is
// closed.
constexpr int kLinhasPaginaVendas = 60;

// The columns of the listing (137 characters).
const QString kReguaVendas = kvt::shell::Regua(137, {12, 21, 29, 70, 74, 88, 109, 130});
// The numbers are the columns of the inner bars. The heading text in cabecalho and the positions
// in item follow them: the time starts at 13, after the bar at 12, and the product code ends at
// 28, before the bar at 29. Moving a bar means changing all of these together.
const QString kItemVendas = kvt::shell::Moldura(137, {12, 21, 29, 70, 74, 88, 109, 130});
// Without the bars before column 74, the label of a total has room to run across the columns of
// the item texts.
const QString kTotaisVendas = kvt::shell::Moldura(137, {74, 88, 109, 130});
const QString kReguaCabecalhoVendas = kvt::shell::Regua(80);
const QString kReguaComposicaoVendas = kvt::shell::Regua(80, {41});
const QString kComposicaoVendas = kvt::shell::Moldura(80, {41});

QString qtdVendas(Currency v) { return Format(v, QStringLiteral("####,##0.00")); }
QString valorVendas(Currency v) { return Format(v, QStringLiteral("###,###,##0.00")); }
QString valorComposicaoVendas(Currency v) { return Format(v, QStringLiteral("#,###,##0.00")); }

class RelatorioVendas {
public:
    explicit RelatorioVendas(const SelecaoVendas& s) : s_(s) {}

    // The order matters: the item walks fill the totals, totais prints them, and composicao
    // compares the cash with the sold value. Nothing sets the totals back to zero, so one object
    // serves one report.
    void emite(const std::vector<LinhaVenda>& linhas, bool imprimir)
    {
        roteiro_.abre(QStringLiteral("Courier New"));
        cabecalho();
        if (s_.acumulado) acumulado(linhas);
        else detalhado(linhas);
        for (const auto& l : linhas) {
            // The check also runs for lines that print nothing here, so a full page is closed at
            // the next line of the list, whether sold or cancelled.
            quebra();
            if (l.cancelada) cancelada(l);
        }
        totais();
        composicao();
        roteiro_.mostra(QStringLiteral("Relatório da Venda da Conveniencia"), imprimir);
    }

private:
    void cabecalho()
    {
        roteiro_.iniciaPagina();
        roteiro_.diretiva(QStringLiteral("@@Printer.Print \" \""));
        roteiro_.fonte(QStringLiteral("Courier New"));
        roteiro_.diretiva(QStringLiteral("@@Printer.FontSize = 10"));
        roteiro_.diretiva(QStringLiteral("@@Printer.CurrentY = 0"));
        roteiro_.cabecalho(kReguaCabecalhoVendas);
        roteiro_.negrito(true);
        roteiro_.cabecalho(LinhaModelo(kvt::shell::Moldura(80))
                               .escreve(3, gNomeEmpresa, 40)
                               .escreve(68, QStringLiteral("Página: "))
                               .escreve(76, Format(roteiro_.pagina(), QStringLiteral("000"))));
        roteiro_.negrito(false);
        // The three texts are padded to the same seven characters. With neither type marked the
        // result would be ECF, but ValidaCampos refuses that choice.
        const QString tipo = s_.notaFiscal && s_.cupomFiscal ? QStringLiteral("(GERAL)")
                             : s_.notaFiscal                ? QStringLiteral("(NF)   ")
                                                            : QStringLiteral("(ECF)  ");
        // The city is aligned to end at column 66 and the comma follows at 67, so city and issue
        // date read as one phrase however long the city name is.
        roteiro_.cabecalho(LinhaModelo(kvt::shell::Moldura(80))
                               .escreve(3, QStringLiteral("VENDAS DE CONVENIENCIA "))
                               .escreve(26, tipo)
                               .direita(66, gCidadeEmpresa.trimmed())
                               .escreve(67, QStringLiteral(", "))
                               .escreve(69, DataTexto(s_.emissao)));
        roteiro_.cabecalho(LinhaModelo(kvt::shell::Moldura(80))
                               .escreve(3, QStringLiteral("REFERENTE AO PERIODO DE.: "))
                               .escreve(29, DataTexto(s_.inicial))
                               .escreve(39, QStringLiteral(" A "))
                               .escreve(42, DataTexto(s_.final))
                               .escreve(52, QStringLiteral(".")));
        // One digit is enough for the periods, as their lists run from 1 to 5.
        roteiro_.cabecalho(LinhaModelo(kvt::shell::Moldura(80))
                               .escreve(3, QStringLiteral("PERIODO INICIAL.........: "))
                               .escreve(29, s_.periodoInicial.left(1))
                               .escreve(34, QStringLiteral("PERIODO FINAL: "))
                               .escreve(49, s_.periodoFinal.left(1)));
        // Cash boxes from 10 upwards show their first digit.
        roteiro_.cabecalho(LinhaModelo(kvt::shell::Moldura(80))
                               .escreve(3, QStringLiteral("CAIXA INICIAL...........: "))
                               .escreve(29, QString::number(s_.caixaInicial).left(1))
                               .escreve(34, QStringLiteral("CAIXA FINAL..: "))
                               .escreve(49, QString::number(s_.caixaFinal).left(1)));
        // The heading above is 80 columns wide in size 10. The listing needs 137 columns, so the
        // smaller size has to be set before its first rule.
        roteiro_.fonte(QStringLiteral("Courier New"));
        roteiro_.diretiva(QStringLiteral("@@Printer.FontSize = 7"));
        roteiro_.cabecalho(kReguaVendas);
        roteiro_.cabecalho(QStringLiteral("|   DATA   |  HORA  | CODIGO|DISCRIMINAÇÃO DOS PRODUTOS              |UN.| QTD. VENDAS |"
                                          "  PRECO  DE  VENDA  |  TOTAL  DA  VENDA  | SIT. |"));
        roteiro_.cabecalho(kReguaVendas);
    }

    // A page that holds its 60 counted lines is closed and the next one started.
    void quebra()
    {
        if (roteiro_.linhas() < kLinhasPaginaVendas) return;
        // The closing rule must come before NewPage to stay on the old page; cabecalho then starts
        // the new page and repeats the headings.
        roteiro_.cabecalho(kvt::shell::ComBanner(kReguaVendas, 15));
        roteiro_.diretiva(QStringLiteral("@@Printer.NewPage"));
        cabecalho();
    }

    QString item(const QDate& data, const QTime& hora, int produto, const QString& nome, const QString& unidade,
                 Currency qtd, Currency preco, Currency total) const
    {
        LinhaModelo m(kItemVendas);
        // Date and time stay blank when invalid. acumulado relies on this, passing empty ones
        // because a run of sales has no single moment.
        if (data.isValid()) m.escreve(2, DataTexto(data));
        if (hora.isValid()) m.escreve(13, hora.toString(QStringLiteral("HH:mm:ss")));
        return m.direita(28, Format(produto, QStringLiteral("#,000")))
            .escreve(30, nome, 40)
            .escreve(71, unidade, 3)
            .direita(86, qtdVendas(qtd))
            .direita(105, valorVendas(preco))
            .direita(126, valorVendas(total));
    }

    void detalhado(const std::vector<LinhaVenda>& linhas)
    {
        for (const auto& l : linhas) {
            quebra();
            // Cancelled items are left out of the sold totals here; emite lists them afterwards
            // through cancelada, which keeps its own totals.
            if (l.cancelada) continue;
            roteiro_.imprime(item(l.data, l.hora, l.produto, l.nome, l.unidade, l.quantidade, l.preco, l.total));
            vendidoQtd_ += l.quantidade;
            vendidoValor_ += l.total;
        }
    }

    // Runs of consecutive lines of one product added up; every run holding a sold line is listed,
    // also one whose discount took its value to zero or below, so the listed runs add up to the
    // sales total; a run of cancelled lines only is not. A run without quantity has no unit price
    // to divide.
    void acumulado(const std::vector<LinhaVenda>& linhas)
    {
        // Points at the first line of the current run, inside the caller's vector, which must not
        // change during the walk. It is null only before the first line.
        const LinhaVenda* atual = nullptr;
        Currency qtd, total;
        int vendidas = 0;
        auto imprimeCorrida = [&] {
            // Returns without printing before the first run exists and for a run in which every
            // line was cancelled.
            if (!atual || vendidas == 0) return;
            quebra();
            // The price is the average after discounts, not the price of one sale: 2 units for
            // 5.00 and 3 units for 10.00 give 15.00 / 5 = 3.00.
            const Currency preco = qtd.isZero() ? Currency() : total / qtd;
            roteiro_.imprime(item({}, {}, atual->produto, atual->nome, atual->unidade, qtd, preco, total));
            quebra();
        };
        for (const auto& l : linhas) {
            quebra();
            // Only a change of product ends a run. Products 7, 7, 9, 7 make three runs, and
            // product 7 is listed twice.
            if (!atual || l.produto != atual->produto) {
                // The finished run must be printed before its sums and atual are replaced, since
                // the lambda reads them by reference.
                imprimeCorrida();
                qtd = total = Currency();
                vendidas = 0;
                atual = &l;
            }
            // Skipped after the run check, so a cancelled line does not split a run: sold,
            // cancelled, sold of one product is a single run with vendidas = 2. A cancelled line
            // can still open a run and supply its name and unit.
            if (l.cancelada) continue;
            ++vendidas;
            qtd += l.quantidade;
            total += l.total;
            vendidoQtd_ += l.quantidade;
            vendidoValor_ += l.total;
        }
        // The last run has no change of product after it, so it is printed here. With an empty
        // list atual is still null and nothing is printed.
        imprimeCorrida();
    }

    void cancelada(const LinhaVenda& l)
    {
        // Same layout as a sold item, with the mark written in the last column, after the bar at
        // 130.
        const QString linha = LinhaModelo(item(l.data, l.hora, l.produto, l.nome, l.unidade, l.quantidade, l.preco, l.total))
                                  .escreve(132, QStringLiteral("CANC"));
        canceladoQtd_ += l.quantidade;
        canceladoValor_ += l.total;
        // Three cases follow: without a justification number only the item is printed; with a
        // number whose record was found, the record is printed under the item; with a number but
        // no record, a fixed notice takes its place.
        if (l.justificativa <= 0) {
            roteiro_.cabecalho(kReguaVendas);
            roteiro_.imprime(linha);
            return;
        }
        LinhaModelo j(kvt::shell::Moldura(137));
        if (l.temJustificativa) {
            // An employee code without a match in the employee table still prints the
            // justification, with a notice in place of the name.
            j.direita(9, Format(l.codigoJustificativa, QStringLiteral("###,##0")))
                .escreve(11, l.textoJustificativa, 50)
                .escreve(62, DataTexto(l.dataJustificativa))
                .escreve(73, l.horaJustificativa.isValid() ? l.horaJustificativa.toString(QStringLiteral("HH:mm:ss")) : QString())
                .escreve(82, l.computador, 25)
                .escreve(108, l.temFuncionario ? l.funcionario : QStringLiteral("** NÃO CADASTRADO **        "), 28);
        } else {
            j.escreve(17, QStringLiteral("** SEM JUSTIFICATIVA **"));
        }
        // Rule, item and justification go out together, with no page check between them, so a page
        // break made by quebra cannot separate them.
        roteiro_.imprime(QStringList{kReguaVendas, linha, j});
    }

    void totais()
    {
        // Moves the printer back to the height kept in y_local. The script must assign y_local
        // first, which the directive below the font size does, so this text is used only after it.
        const QString y = QStringLiteral("@@Printer.CurrentY = y_local");
        roteiro_.cabecalho(kReguaVendas);
        roteiro_.fonte(QStringLiteral("Courier New"));
        roteiro_.diretiva(QStringLiteral("@@Printer.FontSize = 7"));
        roteiro_.diretiva(QStringLiteral("@@y_local = Printer.CurrentY"));
        roteiro_.diretiva(QStringLiteral("@@ImprimeTexto \"  \", 1, 2, 2, 1"));
        roteiro_.diretiva(y);
        roteiro_.negrito(true);
        // The label starts at column 40, while quantity and value end at the same columns 86 and
        // 126 as in the item lines, so the totals stand under their columns.
        auto linha = [](const QString& texto, Currency q, Currency v) {
            return QString(LinhaModelo(kTotaisVendas).escreve(40, texto).direita(86, qtdVendas(q)).direita(126, valorVendas(v)));
        };
        roteiro_.cabecalho(linha(QStringLiteral("*** TOTAL DAS VENDAS"), vendidoQtd_, vendidoValor_));
        roteiro_.diretiva(y);
        roteiro_.diretiva(QStringLiteral("@@Printer.Print \" \""));
        roteiro_.negrito(false);
        roteiro_.cabecalho(linha(QStringLiteral("*** TOTAL DE CANCELAMENTOS"), canceladoQtd_, canceladoValor_));
        // Sold and cancelled are kept apart until here: 100.00 sold and 20.00 cancelled give a
        // general total of 120.00.
        roteiro_.cabecalho(linha(QStringLiteral("*** TOTAL GERAL"), vendidoQtd_ + canceladoQtd_, vendidoValor_ + canceladoValor_));
        roteiro_.cabecalho(kvt::shell::ComBanner(kvt::shell::Regua(137, {74, 88, 109, 130}), 3));
        roteiro_.fonte(QStringLiteral("Courier New"));
        roteiro_.cabecalho(QStringLiteral(" "));
    }

    // The convenience cash composition of the dates and periods, every group of it.
    void composicao()
    {
        // The parameters are positional and must follow the order of the question marks. The
        // periods are held as text and turned into numbers for this query.
        const auto rs = gConexao->AbreRecordset(
            QStringLiteral(R"(SELECT c.Ordem, m.[Codigo da Composicao], c.Nome, SUM(m.Valor) AS Total
 FROM Movimento_Composicao_Caixa m JOIN Composicao_Caixa c ON c.Codigo = m.[Codigo da Composicao]
 WHERE m.Empresa = ? AND m.Data >= ? AND m.Data <= ? AND m.Periodo >= ? AND m.Periodo <= ? AND m.[Tipo do Movimento] = 3
 GROUP BY c.Ordem, m.[Codigo da Composicao], c.Nome ORDER BY c.Ordem, m.[Codigo da Composicao])"),
            {gEmpresa, s_.inicial, s_.final, s_.periodoInicial.toInt(), s_.periodoFinal.toInt()});
        roteiro_.cabecalho(kReguaComposicaoVendas);
        roteiro_.cabecalho(LinhaModelo(kComposicaoVendas).escreve(3, QStringLiteral("COMPOSIÇÃO DO CAIXA")));
        roteiro_.cabecalho(kReguaComposicaoVendas);
        Currency total;
        for (int i = 0; i < rs.count(); ++i) {
            const Currency v = rs.at(i, QStringLiteral("Total")).toCurrency();
            total += v;
            // The dotted text goes in first because the group name is written over it from the
            // same column.
            LinhaModelo m(LinhaModelo(kComposicaoVendas).escreve(3, QStringLiteral(".....................:")));
            m.escreve(3, rs.at(i, 2).toString(), 20);
            // A group at zero or below is listed without its amount, yet it has already been added
            // to the total, so the printed amounts may not add up to the total line.
            if (v > Currency()) m.direita(39, valorComposicaoVendas(v));
            roteiro_.cabecalho(m);
        }
        // Negative when the cash holds less than was sold. Sales of 100.00 against a cash total of
        // 95.00 give -5.00 and the "Falta de Caixa" label; a total of 105.00 gives 5.00 and
        // "Passou no Caixa". Cancelled items are not part of the sold value.
        const Currency diferenca = total - vendidoValor_;
        LinhaModelo t(LinhaModelo(kComposicaoVendas).escreve(3, QStringLiteral("Total................:")));
        if (diferenca.isZero()) {
            t.escreve(43, QStringLiteral("       CAIXA OK!"));
        } else {
            t.escreve(43, diferenca < Currency() ? QStringLiteral("Falta de Caixa.:") : QStringLiteral("Passou no Caixa:"));
            t.direita(78, valorComposicaoVendas(diferenca));
        }
        if (total > Currency()) t.direita(39, valorComposicaoVendas(total));
        roteiro_.cabecalho(t);
        roteiro_.cabecalho(kReguaComposicaoVendas);
    }

    SelecaoVendas s_;
    kvt::shell::RoteiroTexto roteiro_;
    // Shared by the whole report: detalhado or acumulado fills the sold pair, cancelada the
    // cancelled pair, and totais and composicao read them.
    Currency vendidoQtd_, vendidoValor_, canceladoQtd_, canceladoValor_;
};

}  // namespace

std::vector<LinhaVenda> SelecionaVendasConveniencia(const SelecaoVendas& s)
{
    // The value of a line is net: 20.00 with a discount of 3.00 gives 17.00, and a null discount
    // counts as 0. The join with Produto drops a sale whose product is not registered, while the
    // left joins keep a sale that has no justification or employee.
    QString sql = QStringLiteral(R"(SELECT v.Data, v.Hora, v.[Codigo do Produto], p.Nome, p.Unidade, v.Quantidade, v.[Valor Unitario],
 v.[Valor Total] - COALESCE(v.[Valor do Desconto], 0) AS Liquido, v.[Item Cancelado], v.[Cupom Cancelado],
 v.[Numero da Justificativa], j.Codigo AS CodigoJustificativa, j.Justificativa, j.Data AS DataJustificativa,
 j.Hora AS HoraJustificativa, j.Computador, f.Nome AS Funcionario, f.Codigo AS CodigoFuncionario
 FROM Movimento_Venda_Conveniencia v JOIN Produto p ON p.Codigo = v.[Codigo do Produto]
 LEFT JOIN Movimento_Justificativa j ON j.Codigo = v.[Numero da Justificativa]
 LEFT JOIN Funcionario f ON f.Empresa = ? AND f.Codigo = j.[Codigo do Funcionario]
 WHERE v.Empresa = ? AND v.Data >= ? AND v.Data <= ? AND v.Periodo >= ? AND v.Periodo <= ?
 AND v.Ilha >= ? AND v.Ilha <= ?)");
    // The company appears twice because the first question mark belongs to the employee join and
    // the second to the WHERE clause. The optional origin filter adds its parameter at the end,
    // matching its place in the SQL.
    kvt::db::Params p{gEmpresa,        gEmpresa,         s.inicial,       s.final,
                      s.periodoInicial, s.periodoFinal, s.caixaInicial, s.caixaFinal};
    // The origin is filtered only when exactly one type is marked. With both marked the condition
    // is left out, so every origin is taken.
    if (s.notaFiscal != s.cupomFiscal) {
        sql += QStringLiteral(" AND v.[Origem da Venda] LIKE ?");
        p.push_back(s.notaFiscal ? QStringLiteral("%CON%") : QStringLiteral("%ECF%"));
    }
    // acumulado groups neighbouring lines, so this order decides its runs: items with the same
    // date and time are sorted by product name, which brings equal products together.
    sql += QStringLiteral(" ORDER BY v.Data, v.Hora, p.Nome, v.Periodo, v.Operador");
    const auto rs = gConexao->AbreRecordset(sql, p);
    std::vector<LinhaVenda> linhas;
    linhas.reserve(size_t(rs.count()));
    // Fields are read by their position in the SELECT, 0 to 17; a column added or moved there
    // changes the numbers used here.
    for (int i = 0; i < rs.count(); ++i) {
        LinhaVenda l;
        l.data = rs.at(i, 0).toDate();
        l.hora = rs.at(i, 1).toTime();
        l.produto = rs.at(i, 2).toInt();
        l.nome = rs.at(i, 3).toString();
        l.unidade = rs.at(i, 4).toString();
        l.quantidade = rs.at(i, 5).toCurrency();
        l.preco = rs.at(i, 6).toCurrency();
        l.total = rs.at(i, 7).toCurrency();
        // A sale cancelled whole is no sale either.
        l.cancelada = rs.at(i, 8).toInt() != 0 || rs.at(i, 9).toInt() != 0;   // flags are 0 or 1 on both engines
        l.justificativa = long(rs.at(i, 10).toInt());
        // A null code means the left join found no justification record. Together with a number
        // above zero in the sale, this leads to the "SEM JUSTIFICATIVA" notice.
        l.temJustificativa = !rs.at(i, 11).isNull();
        l.codigoJustificativa = long(rs.at(i, 11).toInt());
        l.textoJustificativa = rs.at(i, 12).toString();
        l.dataJustificativa = rs.at(i, 13).toDate();
        l.horaJustificativa = rs.at(i, 14).toTime();
        l.computador = rs.at(i, 15).toString();
        l.funcionario = rs.at(i, 16).toString();
        // Tested on the employee code rather than the name, so a registered employee with an empty
        // name still counts as found.
        l.temFuncionario = !rs.at(i, 17).isNull();
        linhas.push_back(l);
    }
    return linhas;
}

lst_venda_conveniencia::lst_venda_conveniencia(QWidget* parent)
    : RelatorioComDatas(kTelaVendas, QStringLiteral("Emissão das Vendas de Conveniencia"), true, parent)
{
    // Each entry has the same number as text and as data, while its index is one less: index 3 is
    // number 4. Comparisons use the data, so they do not depend on the index.
    auto combo = [this](const char* nome, int ate) {
        auto* c = new QComboBox(frm_dados);
        c->setObjectName(QString::fromLatin1(nome));
        for (int i = 1; i <= ate; ++i) c->addItem(QString::number(i), i);
        return c;
    };
    cConfiguracao configuracao;
    // A company without a configuration, or with zero in it, still gets one cash box, so neither
    // list is empty and index 0 can be selected.
    const int ilhas = configuracao.LocalizarCodigo(gEmpresa) ? qMax(1, int(configuracao.QuantidadeIlhas)) : 1;
    cbo_periodo_i = combo("cbo_periodo_i", 5);
    cbo_periodo_f = combo("cbo_periodo_f", 5);
    cboCaixaInicial = combo("cboCaixaInicial", ilhas);
    cboCaixaFinal = combo("cboCaixaFinal", ilhas);
    linha(QStringLiteral("&Período inicial"), cbo_periodo_i);
    linha(QStringLiteral("Período &final"), cbo_periodo_f);
    linha(QStringLiteral("Cai&xa inicial"), cboCaixaInicial);
    linha(QStringLiteral("Cai&xa final"), cboCaixaFinal);
    auto caixa = [this](const char* nome, const char* texto) {
        auto* c = new QCheckBox(QString::fromUtf8(texto), frm_dados);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    chkNotaFiscal = caixa("chkNotaFiscal", "Nota Fiscal");
    chkCupomFiscal = caixa("chkCupomFiscal", "Cupom Fiscal");
    chk_acumulado = caixa("chk_acumulado", "Acumular Vendas");
    linha(QStringLiteral("Tip&o de venda"), chkNotaFiscal);
    // Goes into the last row of the grid, the one just added for the Nota Fiscal box, so it must
    // come before the next call of linha.
    grade()->addWidget(chkCupomFiscal, grade()->rowCount() - 1, 2);
    linha(QStringLiteral("Tip&o de de relatório"), chk_acumulado);

    QWidget* ordem[] = {msk_data, msk_data_i, msk_data_f, cbo_periodo_i, cbo_periodo_f, cboCaixaInicial, cboCaixaFinal,
                        chkNotaFiscal, chkCupomFiscal, chk_acumulado, cmd_visualizar};
    // Links each control to the next one; the bound i + 1 stops at the last pair, so 11 controls
    // make 10 links.
    for (size_t i = 0; i + 1 < std::size(ordem); ++i) setTabOrder(ordem[i], ordem[i + 1]);

    eventos()
        .activate([this] { Form_Activate(); })
        .keyPress(msk_data, [this](int& k) { msk_data_KeyPress(k); })
        .keyPress(msk_data_i, [this](int& k) { msk_data_i_KeyPress(k); })
        .keyPress(msk_data_f, [this](int& k) { msk_data_f_KeyPress(k); })
        .keyPress(cbo_periodo_i, [this](int& k) { cbo_periodo_i_KeyPress(k); })
        .keyPress(cbo_periodo_f, [this](int& k) { cbo_periodo_f_KeyPress(k); })
        .keyPress(cboCaixaInicial, [this](int& k) { cboCaixaInicial_KeyPress(k); })
        .keyPress(cboCaixaFinal, [this](int& k) { cboCaixaFinal_KeyPress(k); })
        .gotFocus(msk_data_i, [this] { msk_data_i_GotFocus(); })
        .gotFocus(msk_data_f, [this] { msk_data_f_GotFocus(); })
        .click(cmd_data, [this] { cmd_data_Click(); })
        .click(cmd_data_i, [this] { cmd_data_i_Click(); })
        .click(cmd_data_f, [this] { cmd_data_f_Click(); });
    CentralizaForm(this);
}

void lst_venda_conveniencia::Form_Activate()
{
    GravaAuditoria(1, kTelaVendas, kvt::shell::AuditoriaAbertura);
    // The defaults are set only while the issue date is not valid, so coming back to the window
    // keeps the choices already made. The audit entry above is written at each activation.
    if (!dataEmissao().isValid()) {
        const QString dia = DataTexto(gDataDef);
        msk_data->setText(dia);
        msk_data_i->setText(dia);
        msk_data_f->setText(dia);
        cbo_periodo_i->setCurrentIndex(0);
        // Index 3 is period 4, so the default range is 1 to 4 although the list goes to 5.
        cbo_periodo_f->setCurrentIndex(3);
        cboCaixaInicial->setCurrentIndex(0);
        cboCaixaFinal->setCurrentIndex(0);
        chkNotaFiscal->setChecked(true);
        cmd_imprimir->setFocus();
    }
}

void lst_venda_conveniencia::msk_data_KeyPress(int& k)
{
    if (TeclaEnter(k)) msk_data_i->setFocus();
}
void lst_venda_conveniencia::msk_data_i_KeyPress(int& k)
{
    if (!TeclaEnter(k)) return;
    // Enter copies the initial date over the final one, so a report of one day needs a single
    // date. A final date typed earlier is replaced.
    msk_data_f->setText(msk_data_i->text());
    msk_data_f->setFocus();
}
void lst_venda_conveniencia::msk_data_f_KeyPress(int& k)
{
    if (TeclaEnter(k)) cbo_periodo_i->setFocus();
}
void lst_venda_conveniencia::cbo_periodo_i_KeyPress(int& k)
{
    if (!TeclaEnter(k)) return;
    // The same copy for the periods; the index can be used directly because both lists hold the
    // same entries.
    cbo_periodo_f->setCurrentIndex(cbo_periodo_i->currentIndex());
    cbo_periodo_f->setFocus();
}
void lst_venda_conveniencia::cbo_periodo_f_KeyPress(int& k)
{
    if (TeclaEnter(k)) cboCaixaInicial->setFocus();
}
void lst_venda_conveniencia::cboCaixaInicial_KeyPress(int& k)
{
    if (!TeclaEnter(k)) return;
    // Both cash box lists are filled up to the same count, so the index fits the other list.
    cboCaixaFinal->setCurrentIndex(cboCaixaInicial->currentIndex());
    cboCaixaFinal->setFocus();
}
void lst_venda_conveniencia::cboCaixaFinal_KeyPress(int& k)
{
    if (TeclaEnter(k)) cmd_visualizar->setFocus();
}
void lst_venda_conveniencia::msk_data_i_GotFocus() { msk_data_i->setSelection(0, 2); }
void lst_venda_conveniencia::msk_data_f_GotFocus() { msk_data_f->setSelection(0, 2); }

void lst_venda_conveniencia::cmd_data_Click() { Calendario(msk_data, msk_data_i, cmd_visualizar, QString()); }
void lst_venda_conveniencia::cmd_data_i_Click() { Calendario(msk_data_i, msk_data_f, cmd_visualizar, QString()); }
void lst_venda_conveniencia::cmd_data_f_Click() { Calendario(msk_data_f, cmd_visualizar, cmd_visualizar, QString()); }

// Stops at the first refusal, so one message is shown at a time. The checks for a missing
// selection come before the comparisons, which need a current entry in both lists.
bool lst_venda_conveniencia::ValidaCampos()
{
    if (!ValidaDatas(QStringLiteral("Data final deve ser maior que a data inicial."), kTituloRecusaVendas)) return false;
    if (cbo_periodo_i->currentIndex() < 0) return Recusa(cbo_periodo_i, QStringLiteral("Selecione o período inicial."), kTituloRecusaVendas);
    if (cbo_periodo_f->currentIndex() < 0) return Recusa(cbo_periodo_f, QStringLiteral("Selecione o período final."), kTituloRecusaVendas);
    // Equal ends are accepted: 2 to 2 passes, 3 to 2 is refused.
    if (cbo_periodo_f->currentData().toInt() < cbo_periodo_i->currentData().toInt())
        return Recusa(cbo_periodo_f, QStringLiteral("Periodo final deve ser maior."), kTituloRecusaVendas);
    if (cboCaixaInicial->currentIndex() < 0) return Recusa(cboCaixaInicial, QStringLiteral("Selecione o caixa inicial."), kTituloRecusaVendas);
    if (cboCaixaFinal->currentIndex() < 0) return Recusa(cboCaixaFinal, QStringLiteral("Selecione o caixa final."), kTituloRecusaVendas);
    if (cboCaixaFinal->currentData().toInt() < cboCaixaInicial->currentData().toInt())
        return Recusa(cboCaixaFinal, QStringLiteral("O caixa final deve ser maior."), kTituloRecusaVendas);
    // Needed by the query as well: with neither type marked the two flags would be equal and no
    // origin filter would be added, giving the sales of both types.
    if (!chkNotaFiscal->isChecked() && !chkCupomFiscal->isChecked())
        return Recusa(chkNotaFiscal, QStringLiteral("Marque pelo menos um tipo de venda."), kTituloRecusaVendas);
    return true;
}

bool lst_venda_conveniencia::GeraRelatorio(bool imprimir)
{
    SelecaoVendas s;
    s.inicial = dataInicial();
    s.final = dataFinal();
    s.emissao = dataEmissao();
    // Kept as text: the heading takes its first character, the sales query receives it as it is
    // and the composition query turns it into a number. The entries must therefore stay plain
    // digits.
    s.periodoInicial = cbo_periodo_i->currentText();
    s.periodoFinal = cbo_periodo_f->currentText();
    s.caixaInicial = cboCaixaInicial->currentData().toInt();
    s.caixaFinal = cboCaixaFinal->currentData().toInt();
    s.notaFiscal = chkNotaFiscal->isChecked();
    s.cupomFiscal = chkCupomFiscal->isChecked();
    s.acumulado = chk_acumulado->isChecked();
    const auto linhas = SelecionaVendasConveniencia(s);
    // Without a sale or cancelled item in the range nothing is printed, not even the cash
    // composition, and the caller receives false.
    if (linhas.empty()) return false;
    // A new object for each call, so totals and page numbers do not carry over from viewing to
    // printing.
    RelatorioVendas(s).emite(linhas, imprimir);
    return true;
}

}  // namespace kvt::convenience
