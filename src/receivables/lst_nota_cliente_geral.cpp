/*
 * Prints two lists into one script: the customers with their open fuelling notes, then the trade
 * bills falling due, on the page the first list left open. ImprimeNotasDuplicatas writes both, and
 * its closures repeat the right headings when a page turns. SugerePeriodo proposes dates wide
 * enough for the records on file. Both methods take company 0 when the companies are unified and
 * gEmpresa otherwise. The age of a note runs to the clock's today, while a bill is measured
 * against the emission date typed on the screen.
 */
#include "receivables/lst_nota_cliente_geral.h"

#include "platform/clock.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "records/cDuplicataReceber.h"
#include "records/cMovimentoNotaAbastecimento.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <stdexcept>

namespace kvt::receivables {

using kvt::Currency;
using kvt::shell::LinhaModelo;
using kvt::shell::RoteiroTexto;

namespace {

const PerfilRelatorioNotas kPerfilGeral{.nomeTela = "lst_nota_cliente_geral",
                                        .titulo = "Emissão das Notas de Abastecimento/Duplicata",
                                        .selecionados = 2,
                                        .gStringBranco = false,
                                        .aguarde = true};
// A page takes a new one when it holds more lines than this.
constexpr int kLinhasNotasGeral = 54;

const QString kRegraNotasGeral = QStringLiteral("+-------+------------------------------------------+----------------+----------+");
// This rule is 137 columns wide against the 80 of the notes, so it goes with the 17cpi font that
// cabecalhoDuplicatas sets first.
const QString kRegraDuplicatasGeral = QStringLiteral(
    "+----------+----+----------------------------------------+----------+-------+------------+----------------------------+-----------------+");

// Where a trade bill stands on the emission date.
QString SituacaoDuplicata(const QDate& vencimento, const QDate& emissao)
{
    // The count runs from the emission date to the due date, so a positive number is still to
    // come. With emission on 10/05, a bill due on 15/05 reads "Vence em (005) Dia(s)" and one due
    // on 07/05 reads "Vencida à (003) Dia(s)", the minus sign below making the overdue count
    // positive.
    const qint64 dias = emissao.daysTo(vencimento);
    if (dias == 0) return QStringLiteral("Vence Hoje");
    if (dias > 0) return QStringLiteral("Vence em (") + Format(int(dias), QStringLiteral("000")) + QStringLiteral(") Dia(s)");
    return QStringLiteral("Vencida à (") + Format(int(-dias), QStringLiteral("000")) + QStringLiteral(") Dia(s)");
}

}  // namespace

lst_nota_cliente_geral::lst_nota_cliente_geral(QWidget* parent) : RelatorioNotas(kPerfilGeral, parent)
{
    chkUnificaEmpresa = new QCheckBox(QStringLiteral("&Unifica empresas"), frm_dados);
    chkUnificaEmpresa->setObjectName(QStringLiteral("chkUnificaEmpresa"));
    grade()->addWidget(chkUnificaEmpresa, proximaLinha(), 1, 1, 2, Qt::AlignLeft);
    cboGrupoCliente = new QComboBox(frm_dados);
    cboGrupoCliente->setObjectName(QStringLiteral("cboGrupoCliente"));
    const int l = linha(QStringLiteral("&Grupo de Cliente"), cboGrupoCliente);
    // linha has already given the box a row; it is placed again in that row to stretch over three
    // columns.
    grade()->addWidget(cboGrupoCliente, l, 1, 1, 3);
    // Data 0 stands for no group and leaves the customer query without its filter. The groups
    // below are read once, when the screen is built.
    cboGrupoCliente->addItem(QStringLiteral("Todos os Grupos"), 0);
    const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT Codigo, Nome FROM GrupoCliente ORDER BY Nome, Codigo"));
    for (int i = 0; i < rs.count(); ++i) cboGrupoCliente->addItem(rs.at(i, 1).toString().trimmed(), rs.at(i, 0).toInt());
    CadeiaEnter({{msk_data, msk_data_i},
                 {msk_data_i, msk_data_f},
                 {msk_data_f, chkUnificaEmpresa},
                 {chkUnificaEmpresa, cboGrupoCliente},
                 {cboGrupoCliente, cmd_visualizar}});
    DepoisDoPeriodo(cmd_visualizar);
}

void lst_nota_cliente_geral::PrimeiraAtivacao()
{
    cboGrupoCliente->setCurrentIndex(0);
    SugerePeriodo();
    msk_data_i->setFocus();
}

// Starts with today at both ends and widens outwards. With today 10/05, a first note on 20/03, a
// first due date on 03/04 and a last due date on 30/06, it proposes 20/03 to 30/06. An invalid
// date, as from an empty table, is passed over, so the period holds today in any case. The one
// call is in PrimeiraAtivacao: ticking the unify box later leaves the dates as they are.
void lst_nota_cliente_geral::SugerePeriodo()
{
    const int empresa = chkUnificaEmpresa->isChecked() ? 0 : gEmpresa;
    cDuplicataReceber d;
    cMovimentoNotaAbastecimento n;
    QDate inicio = kvt::clock::today();
    QDate fim = inicio;
    for (const QDate& data : {d.BuscaMenorDataVencimento(empresa), n.BuscaPrimeiraData(empresa)})
        if (data.isValid() && data < inicio) inicio = data;
    for (const QDate& data : {d.BuscaMaiorDataVencimento(empresa), n.BuscaUltimaData(empresa)})
        if (data.isValid() && data > fim) fim = data;
    msk_data_i->setText(kvt::shell::DataTexto(inicio));
    msk_data_f->setText(kvt::shell::DataTexto(fim));
}

bool lst_nota_cliente_geral::GeraRelatorio(bool imprimir)
{
    return EmiteRoteiro(imprimir, QStringLiteral("Notas de Abastecimento/Duplicata"),
                        [this](RoteiroTexto& r) { return ImprimeNotasDuplicatas(r); });
}

// Writes the notes and then the bills, and answers whether a page was opened. A failed read of the
// customers or the bills leaves by exception.
bool lst_nota_cliente_geral::ImprimeNotasDuplicatas(RoteiroTexto& r)
{
    const bool unifica = chkUnificaEmpresa->isChecked();
    const int empresa = unifica ? 0 : gEmpresa;
    const int grupo = cboGrupoCliente->currentData().toInt();
    const QDate inicio = dataInicial();
    const QDate fim = dataFinal();
    const QDate emissao = dataEmissao();
    const QDate hoje = kvt::clock::today();
    const QString grupoTexto = cboGrupoCliente->currentText();

    // The page's header; after a page break the page is already started.
    auto cabecalho = [&](bool quebrada) {
        if (quebrada) r.cabecalho(kvt::shell::Regua(80));
        else AbrePagina(r);
        r.cabecalho(LinhaEmpresa(r.pagina()));
        r.cabecalho(LinhaTitulo(QStringLiteral("NOTAS DE ABASTECIMENTO/DUPLICATA")));
        r.cabecalho(LinhaReferente());
        r.cabecalho(LinhaModelo(QStringLiteral("| GRUPO DE CLIENTE.:                                                           |"))
                        .escreve(22, grupoTexto, 30));
    };
    auto cabecalhoNotas = [&] {
        r.negrito(false);
        r.cabecalho(kRegraNotasGeral);
        r.cabecalho(QStringLiteral("|  COD. | RAZÃO SOCIAL                             | TOTAL   ABAST. |   DIAS   |"));
        r.cabecalho(kRegraNotasGeral);
    };
    auto cabecalhoDuplicatas = [&] {
        r.fonte(QStringLiteral("Sans Serif 17cpi"));
        r.cabecalho(kRegraDuplicatasGeral);
        r.cabecalho(QStringLiteral(
            "| NUMERO DO|CÓD.|RAZÃO SOCIAL                            |DATA    DO| CUSTO |  VALOR DO  |          SITUACAO          | TELEFONE        |"));
        r.cabecalho(QStringLiteral(
            "| DOCUMENTO|CLI.|                                        |VENCIMENTO|BANCAR.| VENCIMENTO |                            |                 |"));
        r.cabecalho(kRegraDuplicatasGeral);
    };
    // The page's header has to come before the column titles, and the titles depend on the list
    // being printed, so each list hands in its own to be repeated after a turn.
    auto quebra = [&](const std::function<void()>& cabecalhos) {
        r.quebraPaginaAlem(kLinhasNotasGeral, kRegraNotasGeral, 25, [&] {
            cabecalho(true);
            cabecalhos();
        });
    };
    // Without this check a failed read would look like an empty list and the report would go out
    // incomplete.
    auto falhou = [](const kvt::db::Recordset& rs) {
        if (rs.failed()) throw std::runtime_error(("Não foi possível ler os dados do relatório.\n" + rs.error()).toStdString());
    };

    // The notes: the group's customers by name, their open totals and the age of their oldest
    // note each read at once for every customer.
    QString sqlClientes = QStringLiteral("SELECT Codigo, [Razao Social] FROM Cliente");
    kvt::db::Params pClientes;
    // The condition and its value are added together, so the question mark and the parameter list
    // stay matched.
    if (grupo != 0) {
        sqlClientes += QStringLiteral(" WHERE [Codigo do Grupo de Cliente] = ?");
        pClientes.push_back(grupo);
    }
    const auto clientes = gConexao->AbreRecordset(sqlClientes + QStringLiteral(" ORDER BY [Razao Social], Codigo"), pClientes);
    falhou(clientes);
    cMovimentoNotaAbastecimento notas;
    Currency totalNotas;
    if (clientes.count() > 0) {
        const auto totais = notas.TotalizaValorClientes(empresa, inicio, fim, false);
        // The age follows the companies of the total, so a unified report ages every line it sums.
        const auto primeiras = notas.BuscaPrimeiraDataClientes(empresa);
        for (int i = 0; i < clientes.count(); ++i) {
            // The page opens at the first customer of the group, before it is known whether any
            // has an open total.
            if (i == 0) {
                cabecalho(false);
                cabecalhoNotas();
            }
            quebra(cabecalhoNotas);
            const qint64 codigo = clientes.at(i, 0).toInt64();
            const auto total = totais.find(codigo);
            // A customer missing from the totals, or with nothing positive open, gets no line and
            // adds nothing. totalNotas is therefore above zero exactly when a line was printed,
            // and the total block below relies on that.
            if (total == totais.end() || total->second <= Currency()) continue;
            const auto primeira = primeiras.find(codigo);
            // A first note of 01/03 seen on 31/03 gives 30 days. The lookup is given no dates, so
            // the age may reach back before the chosen period; a customer it does not know shows
            // 0.
            const qint64 dias = primeira == primeiras.end() ? 0 : primeira->second.daysTo(hoje);
            r.imprime(LinhaModelo(QStringLiteral("|       |                                          |                |          |"))
                          .direita(7, Format(int(codigo), QStringLiteral("#####")))
                          .escreve(11, clientes.at(i, 1).toString(), 40)
                          .direita(67, Format(total->second, QStringLiteral("###,###,##0.00")))
                          .direita(77, Format(int(dias), QStringLiteral("##,##0"))));
            totalNotas += total->second;
        }
        if (totalNotas > Currency()) {
            r.cabecalho(kRegraNotasGeral);
            r.cabecalho(LinhaModelo(QStringLiteral("|                                           TOTAL  |                |          |"))
                            .direita(67, Format(totalNotas, QStringLiteral("###,###,##0.00"))));
            r.cabecalho(kvt::shell::ComBanner(
                QStringLiteral("+--------------------------------------------------+----------------+----------+"), 5));
            r.fonte(QStringLiteral("Draft 10cpi"));
            r.cabecalho(QStringLiteral(" "));
        }
    }

    // The trade bills due in the period, of every customer whatever the group.
    QString sqlDuplicatas = QStringLiteral(
        "SELECT d.[Numero do Documento], d.[Codigo do Cliente], c.[Razao Social], d.[Data do Vencimento], d.[Valor do Custo Bancario],"
        " d.[Valor do Vencimento], c.Telefone FROM Duplicata_Receber d JOIN Cliente c ON c.Codigo = d.[Codigo do Cliente]"
        " WHERE d.[Data do Vencimento] >= ? AND d.[Data do Vencimento] <= ?");
    kvt::db::Params pDuplicatas{inicio, fim};
    // Unifying drops the company condition altogether instead of passing 0 as the notes do, since
    // this query compares d.Empresa directly.
    if (!unifica) {
        sqlDuplicatas += QStringLiteral(" AND d.Empresa = ?");
        pDuplicatas.push_back(gEmpresa);
    }
    const auto duplicatas = gConexao->AbreRecordset(
        sqlDuplicatas + QStringLiteral(" ORDER BY c.[Razao Social], d.[Data do Vencimento], d.Empresa, d.[Numero do Documento]"),
        pDuplicatas);
    falhou(duplicatas);
    if (duplicatas.count() > 0) {
        // When the group had customers their page is still open and the bills go on below them; a
        // new page is started just when there is none.
        if (r.pagina() == 0) cabecalho(false);
        cabecalhoDuplicatas();
        // Each bill is added to todas and to one of the other three, so the overdue, due today and
        // future counts and values add up to the grand total.
        struct Soma {
            int quantidade = 0;
            Currency valor;
        } todas, vencidas, hojeVence, aVencer;
        Currency custo;
        for (int i = 0; i < duplicatas.count(); ++i) {
            quebra(cabecalhoDuplicatas);
            const QDate vencimento = duplicatas.at(i, 3).toDate();
            const Currency custoBancario = duplicatas.at(i, 4).toCurrency();
            const Currency valor = duplicatas.at(i, 5).toCurrency();
            LinhaModelo linha(QStringLiteral(
                "|          |    |                                        |          |       |            |                            |                 |"));
            linha.direita(10, Format(duplicatas.at(i, 0).toInt64(), QStringLiteral("#,###,###")))
                .direita(16, Format(duplicatas.at(i, 1).toInt(), QStringLiteral("####")))
                .escreve(18, duplicatas.at(i, 2).toString(), 40)
                .escreve(59, Format(vencimento, QStringLiteral("dd/mm/yyyy")));
            // Without a bank cost the blanks of the template stay, so the column shows nothing
            // instead of 0.00.
            if (custoBancario > Currency()) linha.direita(76, Format(custoBancario, QStringLiteral("###0.00")));
            linha.direita(89, Format(valor, QStringLiteral("#,###,##0.00")))
                .escreve(91, SituacaoDuplicata(vencimento, emissao), 28)
                .escreve(121, FormataTelefone(duplicatas.at(i, 6).toString().trimmed()), 16);
            r.imprime(linha);
            ++todas.quantidade;
            todas.valor += valor;
            custo += custoBancario;
            // The comparison matches the one in SituacaoDuplicata, so the totals agree with the
            // text on each line. With emission on 10/05, a bill due that day goes to hojeVence,
            // one due on 11/05 to aVencer and one due on 09/05 to vencidas.
            Soma& s = vencimento == emissao ? hojeVence : vencimento > emissao ? aVencer : vencidas;
            ++s.quantidade;
            s.valor += valor;
        }
        if (todas.valor > Currency()) {
            // The first four columns become one cell 67 wide, that is 10 + 4 + 40 + 10 and the
            // three bars between them, so the cost and value columns stay where the bill lines
            // have them.
            const QString modelo = QStringLiteral(
                "|                                                                   |       |            |                                              |");
            auto total = [&](const Soma& s, const QString& texto) {
                return LinhaModelo(modelo).direita(89, Format(s.valor, QStringLiteral("#,###,##0.00"))).escreve(91, texto, 35);
            };
            r.cabecalho(kRegraDuplicatasGeral);
            r.cabecalho(total(vencidas, QStringLiteral(" %1 DUPLICATA(S) VENCIDA(S)").arg(vencidas.quantidade)));
            r.cabecalho(total(hojeVence, QStringLiteral(" %1 DUPLICATA(S) VENCE(M) HOJE").arg(hojeVence.quantidade)));
            r.cabecalho(total(aVencer, QStringLiteral(" %1 DUPLICATA(S) À VENCER").arg(aVencer.quantidade)));
            // The bank cost is summed over all the bills and not per standing, so the grand total
            // line alone fills that column.
            r.cabecalho(total(todas, QStringLiteral(" TOTAL GERAL DE %1 DUPLICATAS").arg(todas.quantidade))
                            .direita(76, Format(custo, QStringLiteral("###0.00"))));
            r.cabecalho(kvt::shell::ComBanner(
                QStringLiteral(
                    "+-------------------------------------------------------------------+-------+------------+----------------------------------------------+"),
                5));
            r.fonte(QStringLiteral("Draft 10cpi"));
            r.cabecalho(QStringLiteral(" "));
        }
    }
    // The page number is still zero when neither list had a row to start from, and that is the one
    // case answered with false.
    return r.pagina() > 0;
}

}  // namespace kvt::receivables
