#include "receivables/lst_cliente.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "records/cVencimento.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_impressao.h"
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

namespace kvt::receivables {

using kvt::shell::LinhaModelo;
using kvt::shell::TeclaEnter;

namespace {

const QString kTelaCliente = QStringLiteral("lst_cliente");
// A new page starts when the page already holds more than this many lines.
constexpr int kLinhasPaginaCliente = 54;

const QString kReguaResumo = kvt::shell::Regua(137, {11, 54, 72, 94});
const QString kLinhaResumo = kvt::shell::Moldura(137, {11, 54, 72, 94});
const QString kReguaFicha = kvt::shell::Regua(137, {51, 83, 110});

// The numeric value of a stored document number ("ISENTO", blank: zero).
bool TemNumero(const QString& texto)
{
    for (const QChar c : texto)
        if (c.isDigit() && c != u'0') return true;
    return false;
}

struct SelecaoCliente {
    QDate emissao;
    bool todasEmpresas = false;
    int vencimento = 0;      // 0: every cycle
    bool somenteNota = false;
    bool completo = false;
};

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

class RelatorioClientes {
public:
    explicit RelatorioClientes(const SelecaoCliente& s) : s_(s) {}

    void emite(const kvt::db::Recordset& rs, bool imprimir)
    {
        for (int i = 0; i < rs.count(); ++i) {
            if (!roteiro_.aberto()) {
                cabecalho();
            } else if (roteiro_.linhas() > kLinhasPaginaCliente) {
                fecho();
                roteiro_.diretiva(QStringLiteral("@@Printer.NewPage"));
                cabecalho();
            }
            if (s_.completo) ficha(rs, i);
            else resumo(rs, i);
        }
        if (!roteiro_.aberto()) return;
        roteiro_.fonte(QStringLiteral("Sans Serif 17cpi"));
        fecho();
        roteiro_.fonte(QStringLiteral("Draft 10cpi"));
        roteiro_.cabecalho(QStringLiteral(" "));
        roteiro_.mostra(QStringLiteral("Relatório de Clientes"), imprimir);
    }

private:
    void cabecalho()
    {
        roteiro_.iniciaPagina();
        roteiro_.cabecalho(kvt::shell::Regua(80));
        roteiro_.negrito(true);
        roteiro_.cabecalho(LinhaModelo(QStringLiteral("|                                                                  Página,     |"))
                               .escreve(3, gNomeEmpresa, 40)
                               .escreve(76, Format(roteiro_.pagina(), QStringLiteral("000")), 3));
        roteiro_.negrito(false);
        roteiro_.cabecalho(LinhaModelo(QStringLiteral("| RELAÇÃO DE CLIENTES EM ORDEM ALFABÉTICA                  Vudezov,            |"))
                               .escreve(69, kvt::shell::DataTexto(s_.emissao), 10));
        roteiro_.fonte(QStringLiteral("Sans Serif 17cpi"));
        roteiro_.negrito(false);
        if (s_.completo) return;
        roteiro_.cabecalho(kReguaResumo);
        roteiro_.cabecalho(QStringLiteral("|  CODIGO | NOME DO CLIENTE                          |     TELEFONE    | CNPJ/CPF            |"
                                          "                                          |"));
        roteiro_.cabecalho(kReguaResumo);
    }

    void fecho()
    {
        roteiro_.cabecalho(s_.completo ? kvt::shell::ComBanner(kReguaFicha, 4) : kvt::shell::ComBanner(kReguaResumo, 14));
    }

    static QString texto(const kvt::db::Recordset& rs, int i, const char* campo)
    {
        return rs.at(i, QString::fromLatin1(campo)).toString().trimmed();
    }

    void resumo(const kvt::db::Recordset& rs, int i)
    {
        LinhaModelo l(kLinhaResumo);
        l.escreve(2, Format(rs.at(i, QStringLiteral("Codigo")).toInt(), QStringLiteral("00,000")), 6)
            .escreve(13, texto(rs, i, "Razao Social"), 40)
            .escreve(56, FormataTelefone(texto(rs, i, "Telefone")), 14)
            .escreve(74, FormataCpf(texto(rs, i, "CPF")), 14);
        const QString cnpj = texto(rs, i, "CGC");
        if (TemNumero(cnpj)) l.escreve(74, FormataCnpj(cnpj), 18);
        roteiro_.imprime(QString(l));
    }

    void ficha(const kvt::db::Recordset& rs, int i)
    {
        roteiro_.fonte(QStringLiteral("Sans Serif 17cpi"));
        cVencimento v;
        const bool temRegra = v.LocalizarCodigo(rs.at(i, QStringLiteral("Codigo do Vencimento")).toInt());
        auto dia = [](int d) { return Format(d, QStringLiteral("00")); };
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
        if (const QString ie = texto(rs, i, "Inscricao Estadual"); TemNumero(ie)) l4.escreve(63, ie, 14);
        LinhaModelo l5(QStringLiteral("|CIDADE...:                               UF.:    |CGC......:                     |"
                                      "                          |                          |"));
        l5.escreve(13, texto(rs, i, "Cidade"), 20).escreve(48, texto(rs, i, "UF"), 2);
        if (const QString cnpj = texto(rs, i, "CGC"); TemNumero(cnpj)) l5.escreve(63, FormataCnpj(cnpj), 18);
        roteiro_.imprime(kReguaFicha);
        roteiro_.imprime(QStringList{l1, l2, l3, l4, l5});
    }

    SelecaoCliente s_;
    kvt::shell::RoteiroTexto roteiro_;
};

}  // namespace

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

    QWidget* ordem[] = {msk_data, chk_geral, cbo_vencimento, chk_SomenteNota, optResumido, optCompleto, cmd_visualizar};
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

void lst_cliente::CarregaVencimentos()
{
    cbo_vencimento->clear();
    cbo_vencimento->addItem(QStringLiteral("Todos os Vencimentos"), 0);
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT Codigo, [Dia 1 Inicial], [Dia 1 Final], [Dia 1 Vencimento], [Dia 2 Inicial], [Dia 2 Final],"
                       " [Dia 2 Vencimento] FROM Vencimento ORDER BY Codigo"));
    for (int i = 0; i < rs.count(); ++i) {
        auto n = [&](int c) { return QString::number(rs.at(i, c).toInt()); };
        cbo_vencimento->addItem(n(0) + QStringLiteral(" - Dia ") + n(1) + QStringLiteral(" ao ") + n(2) + QStringLiteral("  Venc. dia ") +
                                    n(3) + QStringLiteral(" e Dia ") + n(4) + QStringLiteral(" ao ") + n(5) +
                                    QStringLiteral("  Venc. dia ") + n(6),
                                rs.at(i, 0).toInt());
    }
}

void lst_cliente::Form_Activate()
{
    GravaAuditoria(1, kTelaCliente, kvt::shell::AuditoriaAbertura);
    if (dataEmissao().isValid()) return;
    msk_data->setText(kvt::shell::DataTexto(gDataDef));
    chk_geral->setChecked(false);
    cbo_vencimento->setCurrentIndex(0);
    cmd_visualizar->setFocus();
}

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

bool lst_cliente::GeraRelatorio(bool imprimir)
{
    SelecaoCliente s;
    s.emissao = dataEmissao();
    s.todasEmpresas = chk_geral->isChecked();
    s.vencimento = cbo_vencimento->currentData().toInt();
    s.somenteNota = chk_SomenteNota->isChecked();
    s.completo = optCompleto->isChecked();
    const auto linhas = ConsultaClientes(s);
    RelatorioClientes(s).emite(linhas, imprimir);
    return linhas.count() > 0;
}

}  // namespace kvt::receivables
