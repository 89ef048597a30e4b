/*
 * Prints the customer list and the list of an agreement's members, each from its own screen. The
 * customer screen has two routes, chosen by optRel1: one fills a request that a registered report
 * definition turns into SQL, columns and groups, the other reads the customers here and writes
 * fixed-width lines page by page. The members' screen has only the second kind. Request and
 * definition are tied by strings alone (report names, selection keys, sort key), so both sides
 * must change together, and the definitions must be registered before a request is issued. In the
 * text lists a failed read is thrown, while false means nothing was found.
 */
#include "receivables/lst_cliente.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "records/cVencimento.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_parametros_instalacao.h"
#include "shell/kvt_relatorio.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <stdexcept>

namespace kvt::receivables {

using kvt::shell::LinhaModelo;
using kvt::shell::TeclaEnter;

namespace {

const QString kTelaCliente = QStringLiteral("lst_cliente");
// A new page starts when the page already holds more than this many lines.
constexpr int kLinhasPaginaCliente = 54;

// The numbers are the columns of the inner bars, counted from 1, and resumo writes between them:
// the name at 13 to 52 lies between bars 11 and 54, a CNPJ at 74 to 91 between bars 72 and 94.
// Moving a bar means moving those columns and the titles in cabecalho too.
const QString kReguaResumo = kvt::shell::Regua(137, {11, 54, 72, 94});
const QString kLinhaResumo = kvt::shell::Moldura(137, {11, 54, 72, 94});
// These bars must fall where the five templates in ficha have theirs, at 51, 83 and 110.
const QString kReguaFicha = kvt::shell::Regua(137, {51, 83, 110});

// The numeric value of a stored document number ("ISENTO", blank: zero).
bool TemNumero(const QString& texto)
{
    // One digit other than zero is enough: "ISENTO", an empty text and "000000" answer false,
    // "0010" answers true.
    for (const QChar c : texto)
        if (c.isDigit() && c != u'0') return true;
    return false;
}

// The choices of the screen, taken once by GeraRelatorio so that the query and the layout work
// from the same values. Left at their defaults, they select the current company's active customers
// of every cycle, in the summary layout.
struct SelecaoCliente {
    QDate emissao;
    bool todasEmpresas = false;
    int vencimento = 0;      // 0: every cycle
    bool somenteNota = false;
    bool completo = false;
};

// A new page of either list: the frame, the company in bold and the page number.
void TopoPagina(kvt::shell::RoteiroTexto& r)
{
    // The page is opened first because the title line below asks the roteiro for the current page
    // number. Bold is switched on for the company line alone.
    r.iniciaPagina();
    r.cabecalho(kvt::shell::Regua(80));
    r.negrito(true);
    r.cabecalho(LinhaModelo(QStringLiteral("|                                                                  Página,     |"))
                    .escreve(3, gNomeEmpresa, 40)
                    .escreve(76, Format(r.pagina(), QStringLiteral("000")), 3));
    r.negrito(false);
}

// Each condition is added together with its parameter, as the question marks are bound by
// position. Company 2 with cycle 5 gives "AND Empresa = ? AND [Codigo do Vencimento] = ?" and the
// values 2, 5. A failed read is not handled here: the caller must test failed() on the answer.
kvt::db::Recordset ConsultaClientes(const SelecaoCliente& s)
{
    QString sql = QStringLiteral("SELECT Codigo, CEP, Telefone, [Codigo do Vencimento], [Razao Social], CPF, Endereco, Identidade,"
                                 " [Orgao Emissor], Bairro, [Inscricao Estadual], Cidade, UF, CGC FROM Cliente WHERE Inativo = 0");
    kvt::db::Params p;
    if (!s.todasEmpresas) {
        sql += QStringLiteral(" AND Empresa = ?");
        p.push_back(gEmpresa);
    }
    if (s.vencimento != 0) {
        sql += QStringLiteral(" AND [Codigo do Vencimento] = ?");
        p.push_back(s.vencimento);
    }
    if (s.somenteNota) sql += QStringLiteral(" AND [Gera Nota de Abastecimento] = 1");
    // The code keeps customers of the same name in one order on every run.
    sql += QStringLiteral(" ORDER BY [Razao Social], Codigo");
    return gConexao->AbreRecordset(sql, p);
}

// One run of the text list over rows already read. It keeps its own copy of the selection but only
// a reference to the roteiro, which must outlive it. emite decides where pages start and end;
// resumo and ficha each write one whole customer and know nothing of pages.
class RelatorioClientes {
public:
    RelatorioClientes(const SelecaoCliente& s, kvt::shell::RoteiroTexto& r) : s_(s), roteiro_(r) {}

    // False when no customer was printed.
    bool emite(const kvt::db::Recordset& rs)
    {
        for (int i = 0; i < rs.count(); ++i) {
            // Only a customer opens a page, so with no rows the roteiro stays closed and the test
            // after the loop can answer false.
            if (!roteiro_.aberto()) {
                cabecalho();
            } else if (roteiro_.linhas() > kLinhasPaginaCliente) {
                // The limit is tested between customers, never inside one, so a ficha is not split
                // over two pages. A page at 54 lines still takes one more customer; at 55 it is
                // closed first. The closing rule has to come before the page change, or it would
                // land on the next page.
                fecho();
                roteiro_.diretiva(QStringLiteral("@@Printer.NewPage"));
                cabecalho();
            }
            if (s_.completo) ficha(rs, i);
            else resumo(rs, i);
        }
        if (!roteiro_.aberto()) return false;
        // The closing rule is 137 columns wide and needs the condensed font; the 10 cpi font is
        // then set again for what follows the list.
        roteiro_.fonte(QStringLiteral("Sans Serif 17cpi"));
        fecho();
        roteiro_.fonte(QStringLiteral("Draft 10cpi"));
        roteiro_.cabecalho(QStringLiteral(" "));
        return true;
    }

private:
    void cabecalho()
    {
        TopoPagina(roteiro_);
        roteiro_.cabecalho(LinhaModelo(QStringLiteral("| RELAÇÃO DE CLIENTES EM ORDEM ALFABÉTICA                  Vudezov,            |"))
                               .escreve(69, kvt::shell::DataTexto(s_.emissao), 10));
        // The title above is 80 columns wide and the body 137. At 17 cpi, 137 columns take about 8
        // inches, the same as 80 columns at 10 cpi, so both fit the same paper width.
        roteiro_.fonte(QStringLiteral("Sans Serif 17cpi"));
        roteiro_.negrito(false);
        // The full layout has no column titles, and each ficha draws its own rule above itself, so
        // a rule here would be doubled.
        if (s_.completo) return;
        roteiro_.cabecalho(kReguaResumo);
        roteiro_.cabecalho(QStringLiteral("|  CODIGO | NOME DO CLIENTE                          |     TELEFONE    | CNPJ/CPF            |"
                                          "                                          |"));
        roteiro_.cabecalho(kReguaResumo);
    }

    void fecho()
    {
        // The rule must have the bars of the body above it. A ficha draws no rule below itself, so
        // this one also closes the last ficha of the page.
        roteiro_.cabecalho(s_.completo ? kvt::shell::ComBanner(kReguaFicha, 4) : kvt::shell::ComBanner(kReguaResumo, 14));
    }

    static QString texto(const kvt::db::Recordset& rs, int i, const char* campo)
    {
        return rs.at(i, QString::fromLatin1(campo)).toString().trimmed();
    }

    void resumo(const kvt::db::Recordset& rs, int i)
    {
        // Starts from the empty framed line, so a blank field leaves its bars in place.
        LinhaModelo l(kLinhaResumo);
        l.escreve(2, Format(rs.at(i, QStringLiteral("Codigo")).toInt(), QStringLiteral("00,000")), 6)
            .escreve(13, texto(rs, i, "Razao Social"), 40)
            .escreve(56, FormataTelefone(texto(rs, i, "Telefone")), 14)
            .escreve(74, FormataCpf(texto(rs, i, "CPF")), 14);
        // CPF and CNPJ share the column at 74. The CNPJ is written second and, being 18 wide
        // against 14, covers the CPF completely; a customer with both shows the CNPJ. Without the
        // TemNumero test a blank or zero CNPJ would take the place of a good CPF.
        const QString cnpj = texto(rs, i, "CGC");
        if (TemNumero(cnpj)) l.escreve(74, FormataCnpj(cnpj), 18);
        roteiro_.imprime(QString(l));
    }

    void ficha(const kvt::db::Recordset& rs, int i)
    {
        roteiro_.fonte(QStringLiteral("Sans Serif 17cpi"));
        cVencimento v;
        // The cycle is looked up once for each customer. When its code is not found, the days are
        // left unwritten and the asterisks of the templates show in print.
        const bool temRegra = v.LocalizarCodigo(rs.at(i, QStringLiteral("Codigo do Vencimento")).toInt());
        auto dia = [](int d) { return Format(d, QStringLiteral("00")); };
        // The CEP is cut by position and so must be stored as eight digits without a hyphen:
        // 12345678 gives 12345 for columns 63 to 68 and 678 for 70 to 72, on either side of the
        // hyphen the template has at 69.
        const QString cep = texto(rs, i, "CEP");
        LinhaModelo l1(QStringLiteral("|CODIGO...:                                       |C.E.P....:       -             |"
                                      "FONE.: (   )    -         |DIA: ** A **    VENC.: ** |"));
        l1.escreve(13, Format(rs.at(i, QStringLiteral("Codigo")).toInt(), QStringLiteral("00,000")), 6)
            .escreve(63, Format(cep.left(5).toInt(), QStringLiteral("00,000")), 6)
            .escreve(70, cep.mid(5, 3), 3)
            .escreve(92, FormataTelefone(texto(rs, i, "Telefone")), 11);
        LinhaModelo l2(QStringLiteral("|NOME.....:                                       |CPF......:                     |"
                                      "                          |DIA: ** A **    VENC.: ** |"));
        l2.escreve(13, texto(rs, i, "Razao Social"), 36).escreve(63, texto(rs, i, "CPF"), 14);
        // The two halves of the cycle go on separate lines, the first on l1 and the second on l2.
        // Columns 116, 121 and 134 are those of the three pairs of asterisks in both templates.
        if (temRegra) {
            l1.escreve(116, dia(v.DiaInicial1), 2).escreve(121, dia(v.DiaFinal1), 2).escreve(134, dia(v.Prazo1), 2);
            l2.escreve(116, dia(v.DiaInicial2), 2).escreve(121, dia(v.DiaFinal2), 2).escreve(134, dia(v.Prazo2), 2);
        }
        LinhaModelo l3(QStringLiteral("|ENDERECO.:                                       |IDENT....:                     |"
                                      "                          |                          |"));
        l3.escreve(13, texto(rs, i, "Endereco"), 36).escreve(63, texto(rs, i, "Identidade"), 14).escreve(85, texto(rs, i, "Orgao Emissor"), 10);
        LinhaModelo l4(QStringLiteral("|BAIRRO...:                                       |INSC.EST.:                     |"
                                      "                          |                          |"));
        l4.escreve(13, texto(rs, i, "Bairro"), 30);
        // A registration without a number, such as "ISENTO", is left blank rather than printed.
        if (const QString ie = texto(rs, i, "Inscricao Estadual"); TemNumero(ie)) l4.escreve(63, ie, 14);
        LinhaModelo l5(QStringLiteral("|CIDADE...:                               UF.:    |CGC......:                     |"
                                      "                          |                          |"));
        l5.escreve(13, texto(rs, i, "Cidade"), 20).escreve(48, texto(rs, i, "UF"), 2);
        if (const QString cnpj = texto(rs, i, "CGC"); TemNumero(cnpj)) l5.escreve(63, FormataCnpj(cnpj), 18);
        // Six lines for each customer: the rule and the five lines of the block.
        roteiro_.imprime(kReguaFicha);
        roteiro_.imprime(QStringList{l1, l2, l3, l4, l5});
    }

    SelecaoCliente s_;
    kvt::shell::RoteiroTexto& roteiro_;
};

}  // namespace

// The rows of the grid follow the order of the proximaLinha calls, so moving a block moves it on
// the screen. Each pair of radio buttons has a group box of its own as parent because Qt makes
// radio buttons of one parent exclude each other: under a single parent, choosing Completo would
// clear the choice of model.
lst_cliente::lst_cliente(QWidget* parent)
    : RelatorioComDatas(kTelaCliente, QStringLiteral("Emissão dos Clientes"), false, parent)
{
    chk_geral = new QCheckBox(QStringLiteral("Imprime &todas empresas"), frm_dados);
    chk_geral->setObjectName(QStringLiteral("chk_geral"));
    grade()->addWidget(chk_geral, proximaLinha(), 1, 1, 2, Qt::AlignLeft);
    cbo_vencimento = new QComboBox(frm_dados);
    cbo_vencimento->setObjectName(QStringLiteral("cbo_vencimento"));
    linha(QStringLiteral("Tipo de &vencimento"), cbo_vencimento);
    chk_SomenteNota = new QCheckBox(QStringLiteral("Somente Nota de Abastecimento"), frm_dados);
    chk_SomenteNota->setObjectName(QStringLiteral("chk_SomenteNota"));
    grade()->addWidget(chk_SomenteNota, proximaLinha(), 1, 1, 2, Qt::AlignLeft);
    auto* layout = new QGroupBox(frm_dados);
    layout->setObjectName(QStringLiteral("fra_layout"));
    auto* linhaLayout = new QHBoxLayout(layout);
    optResumido = new QRadioButton(QStringLiteral("Resumido (Nome, cpf, cnpj)"), layout);
    optResumido->setObjectName(QStringLiteral("optResumido"));
    optCompleto = new QRadioButton(QStringLiteral("Completo"), layout);
    optCompleto->setObjectName(QStringLiteral("optCompleto"));
    optResumido->setChecked(true);
    linhaLayout->addWidget(optResumido);
    linhaLayout->addWidget(optCompleto);
    linhaLayout->addStretch();
    grade()->addWidget(layout, proximaLinha(), 0, 1, 3);
    auto radio = [](QWidget* pai, QHBoxLayout* l, const char* nome, const QString& texto) {
        auto* r = new QRadioButton(texto, pai);
        r->setObjectName(QString::fromLatin1(nome));
        l->addWidget(r);
        return r;
    };
    auto* modelo = new QGroupBox(frm_dados);
    modelo->setObjectName(QStringLiteral("fra_modelo"));
    auto* linhaModelo = new QHBoxLayout(modelo);
    optRel1 = radio(modelo, linhaModelo, "optRel1", QStringLiteral("Usar Modelo de Relatório 1"));
    optRel2 = radio(modelo, linhaModelo, "optRel2", QStringLiteral("Usar Modelo de Relatório 2"));
    // The text route is the default; the graphic one has to be chosen.
    optRel2->setChecked(true);
    linhaModelo->addStretch();
    grade()->addWidget(modelo, proximaLinha(), 0, 1, 3);
    auto* arquivo = new QGroupBox(frm_dados);
    arquivo->setObjectName(QStringLiteral("fra_modelo1"));
    auto* linhaArquivo = new QHBoxLayout(arquivo);
    optTipoVencimento = radio(arquivo, linhaArquivo, "optTipoVencimento", QStringLiteral("Tipo de Vencimento"));
    optFormaPagamento = radio(arquivo, linhaArquivo, "optFormaPagamento", QStringLiteral("Forma de Pagamento"));
    // This pair is read only by MontaPedido, so it has no effect on Model 2.
    optTipoVencimento->setChecked(true);
    linhaArquivo->addStretch();
    grade()->addWidget(arquivo, proximaLinha(), 0, 1, 3);

    QWidget* ordem[] = {msk_data, chk_geral, cbo_vencimento, chk_SomenteNota, optResumido, optCompleto, cmd_visualizar};
    // Links each widget to the next one: seven widgets give six links, and the bound i + 1 keeps
    // the last from reaching past the array.
    for (size_t i = 0; i + 1 < std::size(ordem); ++i) setTabOrder(ordem[i], ordem[i + 1]);

    eventos()
        .activate([this] { Form_Activate(); })
        .keyPress(msk_data, [this](int& k) { msk_data_KeyPress(k); })
        .keyPress(chk_geral, [this](int& k) { chk_geral_KeyPress(k); })
        .gotFocus(cbo_vencimento, [this] { cbo_vencimento_GotFocus(); })
        .keyPress(cbo_vencimento, [this](int& k) { cbo_vencimento_KeyPress(k); })
        .click(cmd_data, [this] { cmd_data_Click(); });
    CentralizaForm(this);
    CarregaVencimentos();
}

// Each item carries the cycle's code as its data, and that is what the queries use; the text is
// only for display and for the heading of Model 1.
void lst_cliente::CarregaVencimentos()
{
    cbo_vencimento->clear();
    // The data 0 stands for no filter: ConsultaClientes and MontaPedido both leave the condition
    // out for it.
    cbo_vencimento->addItem(QStringLiteral("Todos os Vencimentos"), 0);
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT Codigo, [Dia 1 Inicial], [Dia 1 Final], [Dia 1 Vencimento], [Dia 2 Inicial], [Dia 2 Final],"
                       " [Dia 2 Vencimento] FROM Vencimento ORDER BY Codigo"));
    for (int i = 0; i < rs.count(); ++i) {
        // Fields are read by position, so the order of the SELECT above is part of the label. A
        // row 3, 1, 15, 25, 16, 31, 10 reads "3 - Dia 1 ao 15  Venc. dia 25 e Dia 16 ao 31  Venc.
        // dia 10".
        auto n = [&](int c) { return QString::number(rs.at(i, c).toInt()); };
        cbo_vencimento->addItem(n(0) + QStringLiteral(" - Dia ") + n(1) + QStringLiteral(" ao ") + n(2) + QStringLiteral("  Venc. dia ") +
                                    n(3) + QStringLiteral(" e Dia ") + n(4) + QStringLiteral(" ao ") + n(5) +
                                    QStringLiteral("  Venc. dia ") + n(6),
                                rs.at(i, 0).toInt());
    }
}

// Every activation is recorded in the audit, but the defaults are set only while the date is not
// valid. Coming back to the window with a date in place therefore keeps what the user had chosen.
void lst_cliente::Form_Activate()
{
    GravaAuditoria(1, kTelaCliente, kvt::shell::AuditoriaAbertura);
    if (dataEmissao().isValid()) return;
    msk_data->setText(kvt::shell::DataTexto(gDataDef));
    chk_geral->setChecked(false);
    cbo_vencimento->setCurrentIndex(0);
    cmd_visualizar->setFocus();
}

// Enter takes a shorter way than Tab: date, all companies, cycle, then the view button, passing
// over the fuelling-note box and the layout choice.
void lst_cliente::msk_data_KeyPress(int& k)
{
    if (TeclaEnter(k)) chk_geral->setFocus();
}
void lst_cliente::chk_geral_KeyPress(int& k)
{
    if (TeclaEnter(k)) cbo_vencimento->setFocus();
}
void lst_cliente::cbo_vencimento_GotFocus() { cbo_vencimento->showPopup(); }
void lst_cliente::cbo_vencimento_KeyPress(int& k)
{
    if (TeclaEnter(k)) cmd_visualizar->setFocus();
}
void lst_cliente::cmd_data_Click() { Calendario(msk_data, chk_geral, chk_geral, QStringLiteral(" ")); }

bool lst_cliente::ValidaCampos()
{
    if (!dataEmissao().isValid()) return Recusa(msk_data, QStringLiteral("Informe a data de emissão."));
    if (cbo_vencimento->currentIndex() < 0) return Recusa(cbo_vencimento, QStringLiteral("Selecione o vencimento"));
    return true;
}

// The model alone decides the printer; the argument plays no part.
kvt::shell::ImpressoraRelatorio lst_cliente::Impressora(bool)
{
    return optRel1->isChecked() ? kvt::shell::ImpressoraRelatorio::Grafica : kvt::shell::ImpressoraRelatorio::Texto;
}

// Here too the model decides and not the argument: Model 1 is recorded as viewed, since it opens
// in a window even for printing, and Model 2 as printed.
int lst_cliente::OperacaoAuditoria(bool) const
{
    return optRel1->isChecked() ? kvt::shell::AuditoriaVisualizar : kvt::shell::AuditoriaImprimir;
}

// Builds the request for Model 1. The file name must equal the nome of a definition from
// definicaoClientes, and the sort key must be among its ordenaveis. The choice between Resumido
// and Completo is not passed on, as the columns of this model are fixed.
kvt::shell::PedidoRelatorio lst_cliente::MontaPedido()
{
    kvt::shell::PedidoRelatorio p;
    p.arquivo = optTipoVencimento->isChecked() ? QStringLiteral("lst_cliente") : QStringLiteral("lst_cliente2");
    p.ordenacao = {QStringLiteral("+{Cliente.Razao Social}")};
    p.valores = {{QStringLiteral("f_empresa"), gNomeEmpresa},
                 {QStringLiteral("f_data_hoje"), msk_data->text()},
                 {QStringLiteral("f_vencimento"), cbo_vencimento->currentText()}};
    // A key is inserted only when its filter applies; the definition's query tests for the
    // presence of the key, so leaving it out means no restriction.
    if (!chk_geral->isChecked()) p.selecao.insert(QStringLiteral("empresa"), gEmpresa);
    if (const int v = cbo_vencimento->currentData().toInt(); v != 0) p.selecao.insert(QStringLiteral("vencimento"), v);
    if (chk_SomenteNota->isChecked()) p.selecao.insert(QStringLiteral("somente_nota"), true);
    return p;
}

bool lst_cliente::GeraRelatorio(bool imprimir)
{
    if (optRel1->isChecked()) {
        // Model 1 opens in a window for Imprimir too; the window prints it.
        kvt::shell::PedidoRelatorio pedido = MontaPedido();
        pedido.destino = kvt::shell::PedidoRelatorio::Destino::Janela;
        FechaAguarde();
        return kvt::shell::EmiteRelatorio(pedido);
    }
    // The widgets are read before the run starts, and the function below works only from this
    // copy.
    SelecaoCliente s;
    s.emissao = dataEmissao();
    s.todasEmpresas = chk_geral->isChecked();
    s.vencimento = cbo_vencimento->currentData().toInt();
    s.somenteNota = chk_SomenteNota->isChecked();
    s.completo = optCompleto->isChecked();
    return EmiteRoteiro(imprimir, QStringLiteral("Relatório de Clientes"), [&](kvt::shell::RoteiroTexto& r) {
        const auto linhas = ConsultaClientes(s);
        // A read error is thrown so that it cannot be taken for the answer false, which emite
        // keeps for a selection without customers.
        if (linhas.failed()) throw std::runtime_error(("Não foi possível ler os clientes.\n" + linhas.error()).toStdString());
        return RelatorioClientes(s, r).emite(linhas);
    });
}

// --- Model 1 --------------------------------------------------------------------------------------

namespace {

using kvt::shell::Alinhamento;
using kvt::shell::ColunaRelatorio;
using kvt::shell::ConsultaRelatorio;
using kvt::shell::DefinicaoRelatorio;
using kvt::shell::GrupoRelatorio;
using kvt::shell::PedidoRelatorio;
using kvt::shell::TipoColuna;

// The way a customer pays, as the second model groups the customers.
const char* const kFormasPagamento[] = {"", "BOLETO BANCÁRIO", "NOTA DE ABASTECIMENTO", "CARTEIRA"};

// Builds both definitions of Model 1 from one body. They share query, columns and totals and
// differ in name, title, the field they group by and the first sort column.
DefinicaoRelatorio definicaoClientes(bool porVencimento)
{
    DefinicaoRelatorio d;
    d.nome = porVencimento ? QStringLiteral("lst_cliente") : QStringLiteral("lst_cliente2");
    d.titulo = porVencimento ? QStringLiteral("Relação de Clientes por Tipo de Vencimento")
                             : QStringLiteral("Relação de Clientes por Forma de Pagamento");
    d.largura = 137;
    d.linhasPagina = 56;
    d.linhasCabecalho = {QStringLiteral("Vencimento: {f_vencimento}")};
    d.consulta = [](const PedidoRelatorio& p) {
        ConsultaRelatorio c;
        // The LEFT JOIN keeps customers whose cycle code has no row in Vencimento; their cycle
        // fields come back null. In Forma the first match wins: a customer with both Emite Boleto
        // and Gera Nota de Abastecimento set counts as 1, and one with neither as 3.
        c.sql = QStringLiteral(
            "SELECT c.Codigo, c.[Razao Social] AS Nome, c.Telefone, c.CPF, c.CGC, c.Cidade, c.UF,"
            " c.[Codigo do Vencimento] AS Vencimento, v.[Dia 1 Inicial] AS I1, v.[Dia 1 Final] AS F1,"
            " v.[Dia 1 Vencimento] AS V1, v.[Dia 2 Inicial] AS I2, v.[Dia 2 Final] AS F2, v.[Dia 2 Vencimento] AS V2,"
            " CASE WHEN c.[Emite Boleto] = 1 THEN 1 WHEN c.[Gera Nota de Abastecimento] = 1 THEN 2 ELSE 3 END AS Forma"
            " FROM Cliente c LEFT JOIN Vencimento v ON v.Codigo = c.[Codigo do Vencimento] WHERE c.Inativo = 0");
        // The question marks are bound by position, so each parameter must be pushed in the order
        // its condition is appended.
        if (p.tem(QStringLiteral("empresa"))) {
            c.sql += QStringLiteral(" AND c.Empresa = ?");
            c.parametros.push_back(p.inteiro(QStringLiteral("empresa")));
        }
        if (p.tem(QStringLiteral("vencimento"))) {
            c.sql += QStringLiteral(" AND c.[Codigo do Vencimento] = ?");
            c.parametros.push_back(p.inteiro(QStringLiteral("vencimento")));
        }
        if (p.tem(QStringLiteral("somente_nota"))) c.sql += QStringLiteral(" AND c.[Gera Nota de Abastecimento] = 1");
        return c;
    };
    // The group's field has to lead the sort so that the customers of a group come together;
    // sorted by name alone, the same group would start again and again. Codigo comes last to keep
    // customers of the same name in a fixed order.
    const QString grupo = porVencimento ? QStringLiteral("c.[Codigo do Vencimento]") : QStringLiteral("Forma");
    d.ordenaveis = {{QStringLiteral("Cliente.Razao Social"), grupo + QStringLiteral(", c.[Razao Social], c.Codigo")}};
    d.ordenacaoPadrao = {QStringLiteral("+{Cliente.Razao Social}")};
    d.colunas = {
        {.titulo = QStringLiteral("Código"), .campo = QStringLiteral("Codigo"), .largura = 7, .alinhamento = Alinhamento::Direita,
         .texto = [](const kvt::db::Field& f) { return Format(f.toInt(), QStringLiteral("00,000")); }},
        {.titulo = QStringLiteral("Razão Social"), .campo = QStringLiteral("Nome"), .largura = 50},
        {.titulo = QStringLiteral("Telefone"), .campo = QStringLiteral("Telefone"), .largura = 14,
         .texto = [](const kvt::db::Field& f) { return FormataTelefone(f.toString().trimmed()); }},
        {.titulo = QStringLiteral("CPF"), .campo = QStringLiteral("CPF"), .largura = 14,
         .texto = [](const kvt::db::Field& f) { return FormataCpf(f.toString().trimmed()); }},
        {.titulo = QStringLiteral("CNPJ"), .campo = QStringLiteral("CGC"), .largura = 18,
         .texto = [](const kvt::db::Field& f) {
             // Unlike the summary of Model 2, CPF and CNPJ have a column each here, so a CNPJ
             // without a number simply stays empty.
             const QString cnpj = f.toString().trimmed();
             return TemNumero(cnpj) ? FormataCnpj(cnpj) : QString();
         }},
        {.titulo = QStringLiteral("Cidade"), .campo = QStringLiteral("Cidade"), .largura = 20},
        {.titulo = QStringLiteral("UF"), .campo = QStringLiteral("UF"), .largura = 2},
    };
    GrupoRelatorio g;
    if (porVencimento) {
        g.campo = QStringLiteral("Vencimento");
        g.cabecalho = [](const kvt::db::Recordset& rs, int i) {
            const int codigo = rs.at(i, QStringLiteral("Vencimento")).toInt();
            // A null first day is what the LEFT JOIN leaves when the cycle is not stored; the
            // heading then shows the code alone instead of a row of zeros.
            if (rs.at(i, QStringLiteral("I1")).isNull()) return QStringLiteral("Vencimento %1").arg(codigo);
            auto n = [&](const char* c) { return QString::number(rs.at(i, QString::fromLatin1(c)).toInt()); };
            return QStringLiteral("Vencimento %1 - Dia %2 ao %3  Venc. dia %4 e Dia %5 ao %6  Venc. dia %7")
                .arg(codigo)
                .arg(n("I1"), n("F1"), n("V1"), n("I2"), n("F2"), n("V2"));
        };
    } else {
        g.campo = QStringLiteral("Forma");
        g.cabecalho = [](const kvt::db::Recordset& rs, int i) {
            // The value is used as an index into kFormasPagamento, whose empty entry at 0 lets the
            // values 1 to 3 of the CASE serve unchanged. The clamp keeps the index inside the
            // array.
            const int forma = std::clamp(rs.at(i, QStringLiteral("Forma")).toInt(), 1, 3);
            return QStringLiteral("Forma de Pagamento: ") + QString::fromUtf8(kFormasPagamento[forma]);
        };
    }
    g.total = [](int n) { return QStringLiteral("Clientes do grupo: %1").arg(n); };
    d.grupos = {g};
    d.totalGeral = [](int n) { return QStringLiteral("Total de clientes: %1").arg(n); };
    d.semRegistros = QStringLiteral("Não existe cliente para as condições informadas!");
    return d;
}

}  // namespace

// Registers the two names MontaPedido can ask for, one for each setting of optTipoVencimento.
void registraRelatoriosClientes()
{
    kvt::shell::RegistraRelatorio(definicaoClientes(true));
    kvt::shell::RegistraRelatorio(definicaoClientes(false));
}

// --- The agreement's members ----------------------------------------------------------------------

namespace {

const QString kTelaConveniado = QStringLiteral("lst_cliente_conveniado");
// The same two bars are given again to Moldura in GeraRelatorio for the members' lines; both must
// change together.
const QString kReguaConveniado = kvt::shell::Regua(80, {11, 54});
// A page holds this many members.
constexpr int kConveniadosPagina = 64;

}  // namespace

lst_cliente_conveniado::lst_cliente_conveniado(QWidget* parent)
    : RelatorioComDatas(kTelaConveniado, QStringLiteral("Emissão dos Clientes Conveniados"), false, parent)
{
    dbcbo_convenio = new QComboBox(frm_dados);
    dbcbo_convenio->setObjectName(QStringLiteral("dbcbo_convenio"));
    const int l = linha(QStringLiteral("Convenio"), dbcbo_convenio);
    // The combo is placed again on the row linha answered, this time across three columns.
    grade()->addWidget(dbcbo_convenio, l, 1, 1, 3);
    const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT Codigo, Nome FROM Convenio ORDER BY Nome, Codigo"));
    for (int i = 0; i < rs.count(); ++i) dbcbo_convenio->addItem(rs.at(i, 1).toString().trimmed(), rs.at(i, 0).toInt());
    // Qt selects the first item added to an empty combo. Clearing that makes the user choose an
    // agreement instead of printing the first by accident.
    dbcbo_convenio->setCurrentIndex(-1);
    eventos()
        .activate([this] { Form_Activate(); })
        .keyPress(msk_data, [this](int& k) {
            if (TeclaEnter(k)) dbcbo_convenio->setFocus();
        })
        .keyPress(dbcbo_convenio, [this](int& k) {
            if (TeclaEnter(k)) cmd_imprimir->setFocus();
        })
        .click(cmd_data, [this] { Calendario(msk_data, dbcbo_convenio, dbcbo_convenio, QString()); });
    CentralizaForm(this);
}

// As on the customer screen, the defaults are set only while the date is not valid. findData
// answers -1 for a code that is not in the list, so a default agreement that is not stored leaves
// nothing selected and ValidaCampos asks for one.
void lst_cliente_conveniado::Form_Activate()
{
    GravaAuditoria(1, kTelaConveniado, kvt::shell::AuditoriaAbertura);
    if (dataEmissao().isValid()) return;
    msk_data->setText(kvt::shell::DataTexto(gDataDef));
    // The installation's default agreement, none unless set.
    dbcbo_convenio->setCurrentIndex(dbcbo_convenio->findData(kvt::shell::ParametroDaInstalacao(QStringLiteral("Convenio Padrao"))));
    dbcbo_convenio->setFocus();
}

// An agreement stored with code 0 is refused like an empty choice.
bool lst_cliente_conveniado::ValidaCampos()
{
    if (!dataEmissao().isValid()) return Recusa(msk_data, QStringLiteral("Informe a data de emissão."));
    if (dbcbo_convenio->currentIndex() < 0 || dbcbo_convenio->currentData().toInt() == 0)
        return Recusa(dbcbo_convenio, QStringLiteral("Escolha o convênio."));
    return true;
}

bool lst_cliente_conveniado::GeraRelatorio(bool imprimir)
{
    const int convenio = dbcbo_convenio->currentData().toInt();
    const QString nomeConvenio = dbcbo_convenio->currentText();
    const QDate emissao = dataEmissao();
    // The function captures the agreement, its name and the date by reference, so it has to run
    // before GeraRelatorio returns.
    return EmiteRoteiro(imprimir, QStringLiteral("Relatório de Cliente Conveniado"), [&](kvt::shell::RoteiroTexto& r) {
        const auto rs = gConexao->AbreRecordset(
            QStringLiteral("SELECT [Codigo do Conveniado], Nome FROM Cliente_Conveniado WHERE [Codigo do Convenio] = ?"
                           " ORDER BY Nome, [Codigo do Conveniado]"),
            {convenio});
        if (rs.failed()) throw std::runtime_error(("Não foi possível ler os conveniados.\n" + rs.error()).toStdString());
        // Answers before the first header, so an agreement without members opens no page.
        if (rs.count() == 0) return false;
        auto cabecalho = [&] {
            TopoPagina(r);
            r.cabecalho(LinhaModelo(QStringLiteral("| RELAÇÃO DE CLIENTES CONVENIADOS EM ORDEM ALFABÉTICA      Vudezov,            |"))
                            .escreve(69, kvt::shell::DataTexto(emissao), 10));
            r.cabecalho(LinhaModelo(QStringLiteral("| CONVÊNIO.:                                                                   |"))
                            .escreve(14, nomeConvenio, 30));
            r.fonte(QStringLiteral("Draft 10cpi"));
            r.negrito(false);
            r.cabecalho(kReguaConveniado);
            r.cabecalho(QStringLiteral("|  CÓDIGO | NOME DO CONVENIADO                       |                         |"));
            r.cabecalho(kReguaConveniado);
        };
        for (int i = 0; i < rs.count(); ++i) {
            // The first member opens the first page. Later the limit is tested before a member is
            // written, and a full page gets its closing rule before the page change, so that each
            // frame is closed on its own page.
            if (i == 0) {
                cabecalho();
            } else if (r.linhas() >= kConveniadosPagina) {
                r.cabecalho(kvt::shell::ComBanner(kReguaConveniado, 15));
                r.diretiva(QStringLiteral("@@Printer.NewPage"));
                cabecalho();
            }
            // Each member's line is a fresh frame with bars at 11 and 54: the code takes columns 3
            // to 9, padded with zeros to six digits, and the name 13 to 52.
            r.fonte(QStringLiteral("Draft 10cpi"));
            r.imprime(LinhaModelo(kvt::shell::Moldura(80, {11, 54}))
                          .escreve(3, Format(rs.at(i, 0).toInt(), QStringLiteral("000,000")), 7)
                          .escreve(13, rs.at(i, 1).toString().trimmed(), 40));
        }
        // Closes the frame of the last page, which the loop leaves open; there is always one here,
        // as an empty result has returned earlier.
        r.cabecalho(kvt::shell::ComBanner(kReguaConveniado, 15));
        r.fonte(QStringLiteral("Draft 10cpi"));
        r.cabecalho(QStringLiteral(" "));
        return true;
    });
}

}  // namespace kvt::receivables
