/*
 * Stamps the sundry sales of a company and period with the cost price their products carry now,
 * and holds the screen that asks for it. The screen checks the two dates, asks for confirmation
 * and hands company and dates to CalculaCustoReal, which does the database work in one transaction
 * and shows nothing itself. Its refusals and failures come back as messages in the result, and the
 * screen shows them once the wait indicator is gone. Only the first of the three methods offered
 * leads to that calculation.
 */
#include "stock/processamento_custo_produto.h"

#include "platform/db/conexao.h"
#include "platform/ui.h"
#include "records/cMovimentoLubrificante.h"
#include "shell/event_wiring.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_relatorio_datas.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "stock/linhas_estoque.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

namespace kvt::stock {

using kvt::shell::DataTexto;

ResultadoCusto CalculaCustoReal(int empresa, const QDate& inicial, const QDate& final)
{
    ResultadoCusto r;
    kvt::db::cConexao& con = *gConexao;
    kvt::db::Transacao t(con);
    // Without a transaction nothing is read or written, and the caller gets the default result:
    // not confirmed, no message.
    if (!t.aberta()) return r;
    // The period's (date, product) pairs with the product's cost; none for a product not registered.
    const auto rs = con.AbreRecordset(
        QStringLiteral("SELECT m.Data, m.[Codigo do Produto2], MAX(p.Codigo), MAX(p.[Preco de Custo]) FROM Movimento_Lubrificante m"
                       " LEFT JOIN Produto p ON p.Codigo = m.[Codigo do Produto2] WHERE m.Empresa = ? AND m.Data >= ? AND m.Data <= ?"
                       " GROUP BY m.Data, m.[Codigo do Produto2] ORDER BY m.Data, m.[Codigo do Produto2]"),
        {empresa, inicial, final});
    // A failed read skips the loop and ends in the failure branch below; an empty period is no
    // failure and goes on to the commit with zero stamps.
    bool ok = !rs.failed();
    cMovimentoLubrificante linhas;
    for (int i = 0; ok && i < rs.count(); ++i) {
        const int codigo = rs.at(i, 1).toInt();
        // The LEFT JOIN leaves the product's code null when the register lacks it. The run goes
        // on: with products 7 and 9 on one day and 7 on the next, 9 missing, two pairs are
        // stamped, one message is kept and the commit is still tried.
        if (rs.at(i, 2).isNull()) {
            r.mensagens.push_back({QStringLiteral("Produto Não Cadastrado!\nCodigo:") + QString::number(codigo), kvt::ui::vbCritical,
                                   QStringLiteral("Erro de Integridade!")});
            continue;
        }
        if (linhas.AlterarValorCusto(empresa, rs.at(i, 0).toDate(), codigo, rs.at(i, 3).toCurrency())) {
            ++r.carimbos;
            continue;
        }
        // ok at false ends the loop, so at most one refused update is told.
        ok = false;
        r.mensagens.push_back({QStringLiteral("Não foi possível alterar preço de custo!\nCodigo do Produto:") + QString::number(codigo),
                               kvt::ui::vbCritical, QStringLiteral("Erro de Integridade!")});
    }
    r.confirmado = ok && t.Confirma();
    if (!r.confirmado) {
        const QString erro = con.lastError();
        // The count is reset because the stamps made before the failure do not stay.
        r.carimbos = 0;
        r.mensagens.push_back({QStringLiteral("Nenhum custo foi alterado.") + (erro.isEmpty() ? QString() : u'\n' + erro),
                               kvt::ui::vbCritical, QStringLiteral("Erro de Integridade!")});
    }
    return r;
}

processamento_custo_produto::processamento_custo_produto(QWidget* parent)
    : TelaProcessamento(QStringLiteral("processamento_custo_produto"), QStringLiteral("Processamento de Custo de Produtos"), parent)
{
    setAuditoriaAberturaFechamento(false);
    // Each button takes a new grid row; sharing the parent frmDados makes the three exclude one
    // another.
    auto opcao = [this](const char* nome, const QString& texto) {
        auto* o = new QRadioButton(texto, frmDados);
        o->setObjectName(QString::fromLatin1(nome));
        grade()->addWidget(o, grade()->rowCount(), 0, 1, 2, Qt::AlignLeft);
        return o;
    };
    optCustoReal = opcao("optCustoReal", QStringLiteral("Custo Real"));
    optCustoMedio = opcao("optCustoMedio", QStringLiteral("Custo Médio"));
    optCustoRealMedio = opcao("optCustoRealMedio", QStringLiteral("Custo Real Médio"));
    optCustoReal->setChecked(true);
    msk_data_inicial = campoData("msk_data_inicial");
    msk_data_final = campoData("msk_data_final");
    msk_data_inicial->setText(DataTexto(gDataDef));
    msk_data_final->setText(DataTexto(gDataDef));
    linha(QStringLiteral("&Data inicial"), msk_data_inicial);
    linha(QStringLiteral("D&ata final"), msk_data_final);
    for (QRadioButton* o : {optCustoReal, optCustoMedio, optCustoRealMedio}) {
        QWidget* const ordem[] = {o, msk_data_inicial};
        EnterEncadeado(eventos(), ordem);
    }
    QWidget* const ordem[] = {msk_data_inicial, msk_data_final, cmd_ok};
    EnterEncadeado(eventos(), ordem);
    CentralizaForm(this);
}

bool processamento_custo_produto::ValidaCampos() { return ValidaPeriodo(msk_data_inicial, msk_data_final); }

// False is returned for rejected dates alone; another method or a declined question ends with
// true, without calculating anything.
bool processamento_custo_produto::Processa()
{
    if (!ValidaCampos()) return false;
    if (!optCustoReal->isChecked()) return true;
    if (!kvt::shell::ConfirmaProcessamento(gNomeEmpresa,
                                           QStringLiteral("Será calculado o custo real dos produtos de ") + msk_data_inicial->text() +
                                               QStringLiteral(" a ") + msk_data_final->text() + u'.',
                                           QStringLiteral("Calcula Custo Real de Produtos!")))
        return true;
    ResultadoCusto r;
    {
        // The block ends the wait indicator before a message opens.
        Aguarde aguarde(this);
        r = CalculaCustoReal(gEmpresa, kvt::shell::DataDoCampo(msk_data_inicial), kvt::shell::DataDoCampo(msk_data_final));
    }
    kvt::shell::MostraMensagensProcessamento(r.mensagens);
    if (r.confirmado)
        kvt::ui::MsgBox(QStringLiteral("A empresa ") + gNomeEmpresa + QStringLiteral("\nEstá com o custo real calculado."),
                        kvt::ui::vbInformation, QStringLiteral("Processamento Concluído!"));
    return true;
}

}  // namespace kvt::stock
