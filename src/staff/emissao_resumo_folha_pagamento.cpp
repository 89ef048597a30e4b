/*
 * Builds the payroll summary of a month as a text script and shows or prints it from a screen that
 * asks for the month and the kind of employee. EscreveResumoFolha writes two parts: first each
 * employee's lines with totals and FGTS, then the catalogue of codes with the totals over the same
 * employees. The employee part has to run first, because the FGTS total printed at the end is
 * summed there. EscritorResumo holds the line counter that both parts share for changing pages. On
 * the screen, ValidaCampos settles mes_ and checks for movement, and GeraRelatorio passes the
 * choices on and drops the script when there are no earnings.
 */
#include "staff/emissao_resumo_folha_pagamento.h"

#include "platform/format.h"
#include "platform/ui.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "staff/folha_campos.h"
#include "staff/linhas_relatorio_staff.h"
#include "staff/motor_folha.h"
#include "staff/recibo_folha.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <map>
#include <vector>

namespace kvt::staff {

using kvt::Currency;
using kvt::shell::EventWiring;
using kvt::shell::LinhaModelo;
using kvt::shell::RoteiroTexto;

namespace {

const QString kValorResumo = QStringLiteral("####,##0.00");
// The amounts end two columns before a vertical bar of the frame: 64 before the bar at 66, 78
// before the closing one at 80, and 50 inside the text column, before the bar at 52. Moving a bar
// in ReguaResumo or CorpoResumo means moving these and the column titles in cabecalho as well.
constexpr int kColunaProvento = 64;
constexpr int kColunaDesconto = 78;
constexpr int kColunaBase = 50;
constexpr int kLimitePagina = 60;

QString ReguaResumo() { return kvt::shell::Regua(80, {9, 52, 66}); }
QString CorpoResumo() { return kvt::shell::Moldura(80, {9, 52, 66}); }

// The body line: code over columns 4-6, text from 11 and the amount ending at `coluna` (0: none).
QString LinhaResumo(const QString& codigo, const QString& texto, Currency valor, int coluna)
{
    LinhaModelo l(CorpoResumo());
    if (!codigo.isEmpty()) l.escreve(4, codigo, 3);
    l.escreve(11, texto, 40);
    if (coluna > 0) l.direita(coluna, Format(valor, kValorResumo));
    return l;
}

QString CodigoResumo(int codigo) { return Format(codigo, QStringLiteral("000")); }

// The reference of the heading: the month in capitals and the year with its thousands point, or the
// instalment of the 13th salary; then the kind of employee.
QString ReferenciaResumo(const QString& mesAno, const QString& tipo)
{
    // "202403" gives March with the year as 2.024, followed by " - " and the kind. Months 13 and
    // 14 are the two instalments of the 13th salary; with another number only the separator and
    // the kind remain.
    const int mes = MesDaFolha(mesAno);
    QString r;
    if (mes >= 1 && mes <= 12)
        r = NomeMesNumero(mes).trimmed().toUpper() + QStringLiteral(" de ") + Format(AnoDaFolha(mesAno), QStringLiteral("#,###"));
    else if (mes == 13)
        r = QStringLiteral("13o Salario - 1a Parcela");
    else if (mes == 14)
        r = QStringLiteral("13o Salario - 2a Parcela");
    return r + QStringLiteral(" - ") + tipo.trimmed();
}

// The text is pasted into both queries of EscreveResumoFolha, so each must name the employee table
// f. COALESCE makes an employee with no series count as registered: in SQL a NULL compared with <>
// is not true, and such a row would drop out of both kinds.
const char* FiltroTipo(TipoRegistro tipo)
{
    switch (tipo) {
    case TipoRegistro::Registrados:
        return " AND COALESCE(TRIM(f.[Serie da Carteira de Trabalho]), '') <> 'NR'";
    case TipoRegistro::NaoRegistrados:
        return " AND TRIM(f.[Serie da Carteira de Trabalho]) = 'NR'";
    case TipoRegistro::Geral:
        break;
    }
    return "";
}

// A catalogue entry; desconto decides which group total the code enters in the second part of the
// report.
struct ItemResumo {
    QString nome;
    bool desconto = false;
};

// One movement line of an employee. The code and name are those of the earning or deduction, not
// of the person.
struct LinhaFuncionario {
    int codigo;
    QString nome;
    Currency valor;
};

// Writes the report into the script and decides when a page is full. The request and the script
// are held by reference and must outlive this object.
class EscritorResumo {
public:
    EscritorResumo(const PedidoResumoFolha& pedido, RoteiroTexto& roteiro) : pedido_(pedido), r_(roteiro) {}

    void cabecalho()
    {
        // The page is started before its number is read for the company line, and the counter
        // restarts at 0, so the heading lines do not use up the page's limit.
        r_.iniciaPagina();
        contador_ = 0;
        r_.cabecalho(kvt::shell::Regua(80));
        r_.negrito(true);
        r_.cabecalho(LinhaPaginaEmpresa(pedido_.nomeEmpresa, r_.pagina()));
        r_.negrito(false);
        r_.cabecalho(LinhaTituloCidade(QStringLiteral("RESUMO DA FOLHA DE PAGAMENTO"), pedido_.cidadeEmpresa,
                                       pedido_.dataEmissao));
        r_.cabecalho(LinhaModelo(QStringLiteral("| REFERENTE A.:") + QString(64, u' ') + QStringLiteral("|"))
                         .escreve(17, ReferenciaResumo(pedido_.mesAno, pedido_.textoTipo), 40));
        r_.cabecalho(ReguaResumo());
        r_.cabecalho(QStringLiteral("| CODIGO| PROVENTO/DESCONTO                        |   PROVENTO  |   DESCONTO  |"));
        r_.cabecalho(ReguaResumo());
    }
    void primeiraPagina()
    {
        // Page 0 means nothing has been written yet. Calling this just before the first body line
        // keeps a report without lines free of a lone heading.
        if (r_.pagina() == 0) cabecalho();
    }
    // The page is changed once the counter has reached the limit.
    void confere()
    {
        if (contador_ < kLimitePagina) return;
        r_.cabecalho(kvt::shell::ComBanner(ReguaResumo(), 13));
        r_.diretiva(QStringLiteral("@@Printer.NewPage"));
        cabecalho();
    }
    // conta is what the line adds to the page counter. Callers pass 0 for lines that must stay
    // together and add their number afterwards; texto never counts.
    void linha(const QString& texto, int conta = 1)
    {
        r_.imprime(texto);
        contador_ += conta;
    }
    void texto(const QString& t) { r_.cabecalho(t); }
    int& contador() { return contador_; }
    RoteiroTexto& roteiro() { return r_; }

private:
    const PedidoResumoFolha& pedido_;
    RoteiroTexto& r_;
    int contador_ = 0;
};

}  // namespace

// Writes the report and returns its totals, which stay zero when the catalogue is empty. The left
// join keeps codes without movement in the list; the filter stands inside the subquery, so it
// narrows the sums without removing codes.
TotaisResumoFolha EscreveResumoFolha(db::cConexao& con, const PedidoResumoFolha& pedido, RoteiroTexto& roteiro)
{
    TotaisResumoFolha totais;
    const QString filtro = QString::fromLatin1(FiltroTipo(pedido.tipo));
    // The catalogue in code order with each code's total over the chosen employees' lines.
    const auto codigos = con.AbreRecordset(
        QStringLiteral(R"(SELECT t.Codigo, t.Nome, t.[Provento ou Desconto], s.Total
FROM Tabela_Provento_Desconto t LEFT JOIN (
  SELECT m.[Codigo do Movimento] AS Codigo, SUM(m.Valor) AS Total
  FROM Movimento_Folha m JOIN Funcionario f ON f.Empresa = m.Empresa AND f.Codigo = m.[Codigo do Funcionario]
  WHERE m.Empresa = ? AND m.[Mes Ano] = ?)") +
            filtro + QStringLiteral(R"(
  GROUP BY m.[Codigo do Movimento]) s ON s.Codigo = t.Codigo
ORDER BY t.Codigo)"),
        {pedido.empresa, pedido.mesAno});
    if (codigos.count() == 0) return totais;
    std::map<int, ItemResumo> catalogo;
    for (int i = 0; i < codigos.count(); ++i)
        catalogo[codigos.at(i, 0).toInt()] = {codigos.at(i, 1).toString(),
                                              codigos.at(i, 2).toString().trimmed() == QLatin1String("D")};

    EscritorResumo e(pedido, roteiro);
    // The employees' lines, employee by employee in name order.
    const auto linhas = con.AbreRecordset(
        QStringLiteral(R"(SELECT f.Codigo, f.Nome, m.[Codigo do Movimento], m.Valor
FROM Funcionario f JOIN Movimento_Folha m ON m.Empresa = f.Empresa AND m.[Codigo do Funcionario] = f.Codigo
WHERE f.Empresa = ? AND m.[Mes Ano] = ?)") +
            filtro + QStringLiteral(" ORDER BY f.Nome, f.Codigo, m.[Codigo do Movimento]"),
        {pedido.empresa, pedido.mesAno});
    const bool decimoQuarto = MesDaFolha(pedido.mesAno) == 14;
    // The outer loop has no step of its own: the inner one moves i past all rows of the current
    // employee. This needs the rows of a person side by side, which ordering by name and then code
    // ensures even for two people with the same name.
    for (int i = 0; i < linhas.count();) {
        const int funcionario = linhas.at(i, 0).toInt();
        const QString nome = linhas.at(i, 1).toString();
        std::vector<LinhaFuncionario> mantidas;
        for (; i < linhas.count() && linhas.at(i, 0).toInt() == funcionario; ++i) {
            const int codigo = linhas.at(i, 2).toInt();
            const auto item = catalogo.find(codigo);
            if (item == catalogo.end()) {
                kvt::ui::MsgBox(QStringLiteral("Provento/Desconto inexistente: ") + QString::number(codigo),
                                kvt::ui::vbInformation, QStringLiteral("Erro de Integridade!"));
                // A code missing from the catalogue is reported and left out of the employee's
                // totals. The second part is driven by the catalogue, so it does not include that
                // amount either.
                continue;
            }
            mantidas.push_back({codigo, item->second.nome, linhas.at(i, 3).toCurrency()});
        }
        // The lines are gathered before anything is printed so that an employee with none left
        // gets no name line and no totals.
        if (mantidas.empty()) continue;
        e.primeiraPagina();
        e.roteiro().negrito(true);
        e.linha(LinhaResumo(CodigoResumo(funcionario), nome, {}, 0));
        e.roteiro().negrito(false);
        Currency proventos, descontos, baseFGTS;
        for (const LinhaFuncionario& l : mantidas) {
            e.confere();
            // In this part the code number alone picks the side: below 500 is an earning, 500 and
            // above a deduction.
            const bool provento = l.codigo < 500;
            e.linha(LinhaResumo(CodigoResumo(l.codigo), l.nome, l.valor, provento ? kColunaProvento : kColunaDesconto));
            (provento ? proventos : descontos) += l.valor;
            // The family allowance is shown and added as an earning but stays out of the FGTS
            // base.
            if (provento && l.codigo != CodSalarioFamilia) baseFGTS += l.valor;
        }
        // FGTS is 8% of the base, and half of that for the second instalment of the 13th salary: a
        // base of 1,500.00 gives 120.00, or 60.00 in month 14. The report's total adds up these
        // figures per employee.
        Currency fgts = MultiplicaDivide(baseFGTS, Currency(8), 100);
        if (decimoQuarto) fgts = MultiplicaDivide(fgts, Currency(1), 2);
        totais.fgts += fgts;
        // One check covers the three totals and the rule below them, which are printed uncounted
        // and added as 4 afterwards. With the counter at 59 the block still goes on this page and
        // leaves it at 63; at 60 it moves whole to the next.
        e.confere();
        const Currency liquido = proventos - descontos;
        e.roteiro().negrito(true);
        e.linha(LinhaModelo(LinhaResumo({}, QStringLiteral("Total dos Proventos/Descontos"), proventos, kColunaProvento))
                    .direita(kColunaDesconto, Format(descontos, kValorResumo)),
                0);
        // A positive net amount stands in the earnings column; zero or a negative one goes to the
        // deductions column.
        e.linha(LinhaResumo({}, QStringLiteral("Total Líquido"), liquido,
                            liquido > Currency() ? kColunaProvento : kColunaDesconto),
                0);
        e.linha(LinhaResumo({}, QStringLiteral("FGTS do Mês"), fgts, kColunaBase), 0);
        e.roteiro().negrito(false);
        e.linha(ReguaResumo(), 0);
        e.contador() += 4;
    }

    // The code part starts on a page of its own.
    e.contador() = 65;
    QChar secao = u' ';
    // Closes a group with its total between two rules. It reads the running totals, so it must be
    // called after the last code of the group has been added and, for the earnings, before their
    // total can still change.
    const auto totalGrupo = [&](bool descontos) {
        e.texto(ReguaResumo());
        e.roteiro().negrito(true);
        e.texto(descontos ? LinhaResumo({}, QStringLiteral("Total dos Descontos"), totais.descontos, kColunaDesconto)
                          : LinhaResumo({}, QStringLiteral("Total dos Proventos"), totais.proventos, kColunaProvento));
        e.roteiro().negrito(false);
        e.texto(ReguaResumo());
    };
    for (int i = 0; i < codigos.count(); ++i) {
        const int codigo = codigos.at(i, 0).toInt();
        const ItemResumo& item = catalogo[codigo];
        // The sum is null for a code that no chosen employee has; it is listed with zero.
        const Currency total = codigos.at(i, 3).isNull() ? Currency() : codigos.at(i, 3).toCurrency();
        if (item.desconto) {
            totais.descontos += total;
            totais.liquido -= total;
        } else {
            totais.proventos += total;
            totais.liquido += total;
        }
        // The INSS base takes the earnings below 500 without the family allowance, and the absence
        // codes are then taken off it.
        if (codigo < 500 && codigo != CodSalarioFamilia) totais.baseINSS += total;
        if (codigo == CodFaltas || codigo == CodSemanasFalta) totais.baseINSS -= total;

        // If no employee was printed, the page is still 0 and the heading written here resets the
        // counter from 65 to 0. Otherwise the 65 is above the limit of 60, and the check further
        // down moves the code part to a new page.
        e.primeiraPagina();
        if (secao == u' ') secao = u'P';
        // The first deduction in code order closes the earnings. secao then stays at D, so that
        // total is printed only once.
        if (secao == u'P' && item.desconto) {
            totalGrupo(false);
            secao = u'D';
        }
        e.confere();
        e.roteiro().fonte(QStringLiteral("Draft 10cpi"));
        const bool provento = codigos.at(i, 2).toString().trimmed() == QLatin1String("P");
        e.linha(LinhaResumo(CodigoResumo(codigo), item.nome, total, provento ? kColunaProvento : kColunaDesconto));
    }
    // The closing totals depend on there being earnings, the same condition under which
    // GeraRelatorio shows the report.
    if (totais.proventos > Currency()) {
        totalGrupo(true);
        e.roteiro().negrito(true);
        e.texto(LinhaResumo({}, QStringLiteral("Total Líquido"), totais.liquido, kColunaProvento));
        e.texto(ReguaResumo());
        e.texto(LinhaResumo({}, QStringLiteral("Total de FGTS do Mês"), totais.fgts, kColunaBase));
        e.texto(ReguaResumo());
        e.texto(LinhaResumo({}, QStringLiteral("Base Calculo INSS   "), totais.baseINSS, kColunaBase));
        e.roteiro().negrito(false);
        e.texto(kvt::shell::ComBanner(ReguaResumo(), 13));
        e.roteiro().fonte(QStringLiteral("Draft 10cpi"));
        e.texto(QStringLiteral(" "));
    }
    return totais;
}

// ---------------------------------------------------------------------------------------------

emissao_resumo_folha_pagamento::emissao_resumo_folha_pagamento(QWidget* parent)
    : TelaRelatorio(QStringLiteral("emissao_resumo_folha_pagamento"), parent)
{
    setWindowTitle(QStringLiteral("Emite Resumo da Folha de Pagamento"));
    setAuditoriaAbertura(false);   // the screen writes its opening row at every activation
    msk_data = CampoMes(this, "msk_data");
    cmd_data = BotaoCalendario(this);
    cbo_tipo_registro = new QComboBox(this);
    cbo_tipo_registro->setObjectName(QStringLiteral("cbo_tipo_registro"));

    auto* grade = new QGridLayout;
    auto* rotuloMes = new QLabel(QStringLiteral("&Mês/Ano"), this);
    rotuloMes->setBuddy(msk_data);
    auto* rotuloTipo = new QLabel(QStringLiteral("&Tipo de Registro"), this);
    rotuloTipo->setBuddy(cbo_tipo_registro);
    grade->addWidget(rotuloMes, 0, 0);
    grade->addWidget(msk_data, 0, 1);
    grade->addWidget(cmd_data, 0, 2);
    grade->addWidget(rotuloTipo, 1, 0);
    grade->addWidget(cbo_tipo_registro, 1, 1, 1, 2);
    grade->setColumnStretch(3, 1);
    areaCampos()->addLayout(grade);
    CarregaTipoRegistro();

    auto* w = EventWiring::of(this) ? EventWiring::of(this) : new EventWiring(this);
    w->activate([this] { Form_Activate(); })
        .gotFocus(msk_data, [this] { msk_data_GotFocus(); })
        .keyPress(msk_data, [this](int& k) { msk_data_KeyPress(k); })
        .lostFocus(msk_data, [this] { msk_data_LostFocus(); })
        .click(cmd_data, [this] { cmd_data_Click(); })
        .gotFocus(cbo_tipo_registro, [this] { cbo_tipo_registro_GotFocus(); })
        .keyPress(cbo_tipo_registro, [this](int& k) { cbo_tipo_registro_KeyPress(k); });
    CentralizaForm(this);
}

// Each item carries its TipoRegistro value as data, which GeraRelatorio reads back. Nothing is
// preselected, so ValidaCampos can insist on a deliberate choice.
void emissao_resumo_folha_pagamento::CarregaTipoRegistro()
{
    cbo_tipo_registro->clear();
    cbo_tipo_registro->addItem(QStringLiteral("Registrados"), int(TipoRegistro::Registrados));
    cbo_tipo_registro->addItem(QStringLiteral("Não Registrados"), int(TipoRegistro::NaoRegistrados));
    cbo_tipo_registro->addItem(QStringLiteral("Geral"), int(TipoRegistro::Geral));
    cbo_tipo_registro->setCurrentIndex(-1);
}

void emissao_resumo_folha_pagamento::Form_Activate()
{
    GravaAuditoria(1, nomeTela(), kvt::shell::AuditoriaAbertura);
    // A mask with only its slash counts as empty. Once a month is there, later activations keep it
    // and only write the audit row.
    if (!msk_data->text().remove(u'/').trimmed().isEmpty()) return;
    msk_data->setText(gDataDef.toString(QStringLiteral("MM/yyyy")));
    mes_ = MesDoCampo(msk_data);
    msk_data->setFocus();
}

// The selection covers the two month digits of "MM/yyyy". It is deferred to the next pass of the
// event loop so that Qt's own handling of the focus or click does not undo it; tying the timer to
// the field drops the call if the field is destroyed first.
void emissao_resumo_folha_pagamento::msk_data_GotFocus()
{
    // The month is typed over first.
    QTimer::singleShot(0, msk_data, [c = msk_data] { c->setSelection(0, 2); });
}

void emissao_resumo_folha_pagamento::msk_data_KeyPress(int& keyAscii) { EnterPara(keyAscii, cbo_tipo_registro); }

void emissao_resumo_folha_pagamento::msk_data_LostFocus()
{
    const QString mes = MesDoCampo(msk_data);
    // An empty result leaves the last valid month in mes_; ValidaCampos reads the field again and
    // does not rely on this value.
    if (!mes.isEmpty()) mes_ = mes;
}

void emissao_resumo_folha_pagamento::cmd_data_Click()
{
    MesDoCalendario(msk_data);
    cbo_tipo_registro->setFocus();
}

void emissao_resumo_folha_pagamento::cbo_tipo_registro_GotFocus()
{
    if (isVisible() && cbo_tipo_registro->count() > 0) cbo_tipo_registro->showPopup();
}

void emissao_resumo_folha_pagamento::cbo_tipo_registro_KeyPress(int& keyAscii) { EnterPara(keyAscii, cmd_visualizar); }

bool emissao_resumo_folha_pagamento::ValidaCampos()
{
    // The month as the box holds it now, also when the report key is pressed in the box.
    const QString mes = MesDoCampo(msk_data);
    if (mes.isEmpty()) {
        kvt::ui::MsgBox(QStringLiteral("Informe o mês/ano."), kvt::ui::vbInformation, QStringLiteral("Atenção!"));
        msk_data->setFocus();
        return false;
    }
    mes_ = mes;
    if (cbo_tipo_registro->currentIndex() < 0) {
        kvt::ui::MsgBox(QStringLiteral("Selecione o tipo de registro."), kvt::ui::vbInformation,
                        QStringLiteral("Atenção!"));
        cbo_tipo_registro->setFocus();
        return false;
    }
    return ExisteMovimento();
}

// Looks for one row of the month whatever the kind of employee, so a month can pass here and still
// give an empty report for the kind chosen.
bool emissao_resumo_folha_pagamento::ExisteMovimento()
{
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT 1 FROM Movimento_Folha WHERE Empresa = ? AND [Mes Ano] = ? LIMIT 1"), {gEmpresa, mes_});
    if (rs.count() > 0) return true;
    kvt::ui::MsgBox(QStringLiteral("Não existe movimento no período ") + ReferenciaRecibo(mes_) + u'.',
                    kvt::ui::vbInformation, QStringLiteral("Sem Movimento!"));
    return false;
}

bool emissao_resumo_folha_pagamento::GeraRelatorio(bool imprimir)
{
    PedidoResumoFolha pedido;
    pedido.empresa = gEmpresa;
    pedido.mesAno = mes_;
    pedido.tipo = TipoRegistro(cbo_tipo_registro->currentData().toInt());
    pedido.textoTipo = cbo_tipo_registro->currentText();
    pedido.nomeEmpresa = gNomeEmpresa;
    pedido.cidadeEmpresa = gCidadeEmpresa;
    pedido.dataEmissao = gDataDef;
    RoteiroTexto roteiro;
    // The script has to be built in full before it is known whether there are earnings to show,
    // because the totals come out of the writing itself.
    const TotaisResumoFolha totais = EscreveResumoFolha(*gConexao, pedido, roteiro);
    // Without earnings nothing is shown and the script goes.
    if (totais.proventos <= Currency()) return false;
    roteiro.mostra(QStringLiteral("Relatório do Resumo da Folha de Pagamento"), imprimir);
    return true;
}

}  // namespace kvt::staff
