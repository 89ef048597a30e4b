/*
 * Builds one report screen that serves two trade-bill lists, receivable and paid, with the tipo
 * chosen at construction selecting the table, date column and texts. The definitions are
 * registered once, and each carries a function that turns a request into SQL and bound parameters.
 * The form fills its date boxes on activation, and MontaPedido later packs the dates, the sort
 * choice and the company into a request. Form and definition share no objects, only strings:
 * report name, sort key, heading fields and selection names must be spelled the same on both
 * sides.
 */
#include "receivables/lst_duplicatas.h"

#include "platform/format.h"
#include "platform/ui.h"
#include "records/cDuplicataReceber.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_relatorio.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace kvt::receivables {

using namespace kvt::shell;

namespace {

// What differs between the two lists. tabela and data go straight into the SQL text and also form
// the sort key, so they must be exact database names, while ordem0 is only the caption of the
// first sort option.
struct Lista {
    const char* nome;
    const char* titulo;
    const char* tabela;
    const char* data;
    const char* ordem0;
};

// Every tipo other than Receber gets the paid list. titulo holds accented letters and has to be
// converted with fromUtf8; the other texts are plain ASCII, so fromLatin1 is enough for them.
Lista listaDe(lst_duplicatas::Tipo t)
{
    if (t == lst_duplicatas::Tipo::Receber)
        return {"lst_duplicata_receber", "Relação de Duplicatas à Receber", "Duplicata_Receber", "Data do Vencimento",
                "Data de Vencimento"};
    return {"lst_duplicata_paga", "Relação de Duplicatas Pagas", "Baixa_Duplicata_Receber", "Data do Pagamento",
            "Data de Pagamento"};
}

DefinicaoRelatorio definicaoLista(lst_duplicatas::Tipo t)
{
    const Lista l = listaDe(t);
    const QString tabela = QString::fromLatin1(l.tabela);
    const QString data = QString::fromLatin1(l.data);
    const bool pagas = t == lst_duplicatas::Tipo::Pagas;
    DefinicaoRelatorio d;
    d.nome = QString::fromLatin1(l.nome);
    d.titulo = QString::fromUtf8(l.titulo);
    d.largura = 137;
    d.linhasPagina = 56;
    d.linhasCabecalho = {QStringLiteral("Período: {f_data_inicial} a {f_data_final}")};
    // The captures are by value because the lambda is stored in the definition and runs after this
    // function has returned.
    d.consulta = [tabela, data, pagas](const PedidoRelatorio& p) {
        ConsultaRelatorio c;
        // The three question marks are bound by position: company, first date, last date. Both
        // ends of the range are included, so equal dates select a single day. The left join keeps
        // a bill whose customer record is absent, with an empty name. The aliases are what the
        // columns below refer to in campo.
        c.sql = QStringLiteral("SELECT d.[Numero do Documento] AS Documento, d.[Codigo do Cliente] AS Cliente,"
                               " c.[Razao Social] AS Nome, d.[Data de Emissao] AS Emissao, d.[Data do Vencimento] AS Vencimento,"
                               " d.[Numero da Duplicata] AS Banco, d.[Valor do Vencimento] AS Valor") +
                (pagas ? QStringLiteral(", d.[Data do Pagamento] AS Pagamento, d.[Valor do Juros] AS Juros,"
                                        " d.[Valor do Desconto] AS Desconto, d.[Valor Restante] AS Restante,"
                                        " d.[Valor Pago] + d.[Valor Pago Cheque Vista] + d.[Valor Pago Cheque Prazo] AS Recebido")
                       : QString()) +
                QStringLiteral(" FROM ") + tabela +
                QStringLiteral(" d LEFT JOIN Cliente c ON c.Codigo = d.[Codigo do Cliente] WHERE d.Empresa = ? AND d.[") + data +
                QStringLiteral("] >= ? AND d.[") + data + QStringLiteral("] <= ?");
        c.parametros = {p.inteiro(QStringLiteral("empresa")), p.data(QStringLiteral("data_inicial")),
                        p.data(QStringLiteral("data_final"))};
        return c;
    };
    // Each key is the text that MontaPedido puts between "+{" and "}", and the value is the ORDER
    // BY that it stands for. For the receivable list, "Duplicata_Receber.Data do Vencimento"
    // becomes d.[Data do Vencimento], d.[Numero do Documento], so bills due on the same day come
    // out by document number.
    d.ordenaveis = {{tabela + u'.' + data, QStringLiteral("d.[") + data + QStringLiteral("], d.[Numero do Documento]")},
                    {QStringLiteral("Cliente.Razao Social"), QStringLiteral("c.[Razao Social], d.[") + data + u']'}};
    d.ordenacaoPadrao = {QStringLiteral("+{") + tabela + u'.' + data + u'}'};
    // The paid list needs room for its five extra columns, so the name shrinks from 40 to 24. Its
    // ten widths then add up to 119 of the 137 characters in a line; with 40 they would take 135
    // and leave only 2 for spacing.
    d.colunas = {
        {.titulo = QStringLiteral("Documento"), .campo = QStringLiteral("Documento"), .largura = 10, .tipo = TipoColuna::Inteiro,
         .alinhamento = Alinhamento::Direita},
        {.titulo = QStringLiteral("Cliente"), .campo = QStringLiteral("Cliente"), .largura = 7, .tipo = TipoColuna::Inteiro,
         .alinhamento = Alinhamento::Direita},
        {.titulo = QStringLiteral("Razão Social"), .campo = QStringLiteral("Nome"), .largura = pagas ? 24 : 40},
    };
    // Emissão and Duplicata appear only in the receivable list, although the query selects both
    // fields for either one.
    if (!pagas)
        d.colunas.push_back({.titulo = QStringLiteral("Emissão"), .campo = QStringLiteral("Emissao"), .largura = 10,
                             .tipo = TipoColuna::Data});
    d.colunas.push_back({.titulo = QStringLiteral("Vencimento"), .campo = QStringLiteral("Vencimento"), .largura = 10,
                         .tipo = TipoColuna::Data});
    if (!pagas) d.colunas.push_back({.titulo = QStringLiteral("Duplicata"), .campo = QStringLiteral("Banco"), .largura = 10});
    d.colunas.push_back({.titulo = QStringLiteral("Valor"), .campo = QStringLiteral("Valor"), .largura = 14,
                         .tipo = TipoColuna::Valor, .alinhamento = Alinhamento::Direita, .totaliza = true});
    if (pagas) {
        // The four amount columns of the paid list differ only in title and field. Their titles
        // must stay ASCII, because they are converted with fromLatin1.
        const auto valor = [](const char* titulo, const char* campo) {
            return ColunaRelatorio{.titulo = QString::fromLatin1(titulo), .campo = QString::fromLatin1(campo), .largura = 11,
                                   .tipo = TipoColuna::Valor, .alinhamento = Alinhamento::Direita, .totaliza = true};
        };
        d.colunas.push_back({.titulo = QStringLiteral("Pagamento"), .campo = QStringLiteral("Pagamento"), .largura = 10,
                             .tipo = TipoColuna::Data});
        d.colunas.push_back(valor("Juros", "Juros"));
        d.colunas.push_back(valor("Desconto", "Desconto"));
        d.colunas.push_back(valor("Restante", "Restante"));
        d.colunas.push_back(valor("Recebido", "Recebido"));
    }
    d.totalGeral = [](int n) { return QStringLiteral("Total: %1 duplicata(s)").arg(n); };
    d.semRegistros = QStringLiteral("Não existe movimento no período informado!");
    return d;
}

}  // namespace

void registraRelatoriosDuplicatas()
{
    RegistraRelatorio(definicaoLista(lst_duplicatas::Tipo::Receber));
    RegistraRelatorio(definicaoLista(lst_duplicatas::Tipo::Pagas));
}

// The base class is initialised before tipo_, so the name and title are looked up from the tipo
// argument and not from the member.
lst_duplicatas::lst_duplicatas(Tipo tipo, QWidget* parent)
    : RelatorioComDatas(QString::fromLatin1(listaDe(tipo).nome), QString::fromUtf8(listaDe(tipo).titulo), true, parent),
      tipo_(tipo)
{
    auto* ordem = new QGroupBox(QStringLiteral("Ordem do Relatório"), frm_dados);
    opt_ordem0 = new QRadioButton(QString::fromLatin1(listaDe(tipo).ordem0), ordem);
    opt_ordem0->setObjectName(QStringLiteral("opt_ordem0"));
    opt_ordem1 = new QRadioButton(QStringLiteral("Razão Social"), ordem);
    opt_ordem1->setObjectName(QStringLiteral("opt_ordem1"));
    opt_ordem0->setChecked(true);
    auto* l = new QHBoxLayout(ordem);
    l->addWidget(opt_ordem0);
    l->addWidget(opt_ordem1);
    grade()->addWidget(ordem, proximaLinha(), 0, 1, 3);
    eventos().activate([this] { Form_Activate(); });
    // Enter walks report date → first date → last date → the order → Visualizar.
    const std::pair<QWidget*, QWidget*> passos[] = {
        {msk_data, msk_data_i}, {msk_data_i, msk_data_f}, {msk_data_f, opt_ordem0}, {opt_ordem0, cmd_visualizar}};
    for (const auto& [de, para] : passos) {
        // The handler keeps its own copy of the pointer, since passos is a local array that is
        // gone once the constructor returns.
        QWidget* proximo = para;
        eventos().keyPress(de, [proximo](int& k) {
            if (TeclaEnter(k)) proximo->setFocus();
        });
    }
    for (QLineEdit* c : {msk_data_i, msk_data_f}) eventos().gotFocus(c, [c] { c->setSelection(0, 5); });
    eventos()
        .click(cmd_data, [this] { Calendario(msk_data, msk_data_i, opt_ordem0, QString()); })
        .click(cmd_data_i, [this] { Calendario(msk_data_i, msk_data_f, opt_ordem0, QString()); })
        .click(cmd_data_f, [this] { Calendario(msk_data_f, opt_ordem0, opt_ordem0, QString()); });
    CentralizaForm(this);
}

// The opening is audited on each activation, but the dates are filled in only while there is no
// valid report date. Coming back to the form therefore keeps the range the user typed.
void lst_duplicatas::Form_Activate()
{
    GravaAuditoria(1, nomeTela(), AuditoriaAbertura);
    if (dataEmissao().isValid()) return;
    msk_data->setText(DataTexto(gDataDef));
    QDate inicio = gDataDef;
    QDate fim = gDataDef;
    // The receivable list starts with a range from the earliest to the latest due date of the
    // company, which covers all its bills. An invalid date from either search leaves that end at
    // gDataDef. The paid list starts with gDataDef at both ends, a single day.
    if (tipo_ == Tipo::Receber) {
        cDuplicataReceber d;
        const QDate menor = d.BuscaMenorDataVencimento(gEmpresa);
        const QDate maior = d.BuscaMaiorDataVencimento(gEmpresa);
        if (menor.isValid()) inicio = menor;
        if (maior.isValid()) fim = maior;
    }
    msk_data_i->setText(DataTexto(inicio));
    msk_data_f->setText(DataTexto(fim));
    msk_data_i->setFocus();
}

bool lst_duplicatas::ValidaCampos() { return ValidaDatas(QStringLiteral("Data final deve ser maior ou igual a ")); }

// The dates travel twice: as text in valores, where f_data_inicial and f_data_final fill the
// heading line of the definition, and as typed values in selecao, which the query binds.
PedidoRelatorio lst_duplicatas::MontaPedido()
{
    const Lista l = listaDe(tipo_);
    PedidoRelatorio p;
    // With gSqlServer set, the receivable list gives \VB5\Kvt\Data\SQL_lst_duplicata_receber.rpt;
    // without it the SQL_ prefix is dropped.
    p.arquivo = QStringLiteral("\\VB5\\Kvt\\Data\\") + (gSqlServer ? QStringLiteral("SQL_") : QString()) +
                QString::fromLatin1(l.nome) + QStringLiteral(".rpt");
    // The text inside the braces must match a key of ordenaveis in the definition, so a change to
    // either one has to be made in both.
    p.ordenacao = {opt_ordem0->isChecked()
                       ? QStringLiteral("+{") + QString::fromLatin1(l.tabela) + u'.' + QString::fromLatin1(l.data) + u'}'
                       : QStringLiteral("+{Cliente.Razao Social}")};
    p.valores = {{QStringLiteral("f_empresa"), gNomeEmpresa},
                 {QStringLiteral("f_data_hoje"), msk_data->text()},
                 {QStringLiteral("f_data_inicial"), msk_data_i->text()},
                 {QStringLiteral("f_data_final"), msk_data_f->text()}};
    p.selecao = {{QStringLiteral("empresa"), gEmpresa},
                 {QStringLiteral("data_inicial"), dataInicial()},
                 {QStringLiteral("data_final"), dataFinal()}};
    return p;
}

// Records the range as it stands in the two boxes, in the same form whether the report is
// previewed or printed.
QString lst_duplicatas::TextoAuditoria(bool) const
{
    return QStringLiteral("Ref:") + msk_data_i->text() + QStringLiteral(" a ") + msk_data_f->text();
}

}  // namespace kvt::receivables
