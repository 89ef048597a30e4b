#include "cheques/consulta_cheque.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cMovimentoCheque.h"
#include "records/cMovimentoChequeAvista.h"
#include "shell/event_wiring.h"
#include "shell/kvt_pesquisa.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_tela_pesquisa.h"
#include "shell/kvt_variaveis_globais.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <vector>

namespace kvt::cheques {

using kvt::shell::ColunaGrade;

struct ColunaConsultaCheque {
    ColunaGrade grade;
    const char* coluna;
};

struct DefinicaoConsultaCheque {
    const char* nome;
    const char* titulo;
    const kvt::records::Tabela& (*tabela)();
    std::vector<ColunaConsultaCheque> colunas;
    const char* campoPadrao;
    const char* operadorPadrao;
    QString (*condicaoPadrao)();
    const char* ordem;
    std::vector<int> retorno;        // grid columns written into gString, in order
    int icone;                       // of the search's error messages
    bool selecionaCinco;             // the condition box selects its first five characters on focus
};

namespace {

constexpr Qt::Alignment kCentro = Qt::AlignCenter;
constexpr Qt::Alignment kEsquerda = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kDireita = Qt::AlignRight | Qt::AlignVCenter;

const DefinicaoConsultaCheque& definicaoPreDatado()
{
    static const DefinicaoConsultaCheque d{
        "consulta_cheque",
        "Consulta de Cheques",
        &cMovimentoCheque::declaracao,
        {{{"Data de Emissão", 1000, kCentro}, "Data de Emissao"},
         {{"Data do Vencimento", 1000, kCentro}, "Data do Vencimento"},
         {{"Emitente", 3000, kEsquerda}, "Emitente"},
         {{"Valor", 1000, kDireita}, "Valor"},
         {{"Número da Conta", 1000, kDireita}, "Numero da Conta"},
         {{"Número do Cheque", 900, kDireita}, "Numero do Cheque"},
         {{"Período", 800, kCentro}, "Periodo"},
         {{"Tipo do Movimento", 950, kCentro}, "Tipo do Movimento"},
         {{"Ordem da Digitação", 800, kDireita}, "Ordem da Digitacao"},
         {{"Código de Barra 1", 800, kDireita}, "Codigo de Barra 1"},
         {{"Código de Barra 2", 1000, kDireita}, "Codigo de Barra 2"},
         {{"Código de Barra 3", 1200, kDireita}, "Codigo de Barra 3"}},
        "Data de Emissao",
        "Maior Igual",
        [] { return gDataDef.toString(QStringLiteral("dd/MM/yyyy")); },
        "[Data do Vencimento], [Data de Emissao], Periodo, [Ordem da Digitacao], [Numero da Conta], [Numero do Cheque]",
        {0, 6, 7, 8, 4, 5},
        kvt::ui::vbCritical,
        false};
    return d;
}

const DefinicaoConsultaCheque& definicaoAvista()
{
    static const DefinicaoConsultaCheque d{
        "consulta_cheque_avista",
        "Consulta de Cheques à Vista",
        &cMovimentoChequeAvista::declaracao,
        {{{"Data de Emissão", 1000, kCentro}, "Data de Emissao"},
         {{"Valor", 1000, kDireita}, "Valor"},
         {{"Período", 900, kCentro}, "Periodo"},
         {{"Tipo do Movimento", 900, kCentro}, "Tipo do Movimento"},
         {{"Ordem da Digitação", 900, kDireita}, "Ordem da Digitacao"}},
        "Empresa",
        "Igual",
        [] { return QStringLiteral("1"); },
        "[Data de Emissao], Periodo, [Tipo do Movimento], [Ordem da Digitacao]",
        {0, 2, 3, 4},
        kvt::ui::vbInformation,
        true};
    return d;
}

kvt::shell::DefinicaoPesquisa definicaoConsulta(const DefinicaoConsultaCheque& c)
{
    const kvt::records::Tabela& tabela = c.tabela();
    kvt::shell::DefinicaoPesquisa d{.nome = QString::fromLatin1(c.nome),
                                    .titulo = QString::fromUtf8(c.titulo),
                                    .nomeGrade = QStringLiteral("MSFlexGrid1"),
                                    .tabela = &tabela,
                                    .ordem = QStringLiteral(" ORDER BY ") + QString::fromLatin1(c.ordem),
                                    .resposta = c.retorno,
                                    .chaveCondicao = QString::fromLatin1(c.nome),
                                    .ausente = kvt::shell::ItemAusente::UltimoDaLista,
                                    .campoPadrao = QString::fromLatin1(c.campoPadrao),
                                    .operadorPadrao = QString::fromLatin1(c.operadorPadrao),
                                    .iconeErro = c.icone,
                                    .erroDoBanco = true,
                                    .saiLimpa = true,
                                    .condicaoInteira = !c.selecionaCinco};
    QStringList colunas;
    for (const ColunaConsultaCheque& col : c.colunas) {
        colunas << u'[' + QString::fromLatin1(col.coluna) + u']';
        d.colunas.push_back(col.grade);
        d.tipos.push_back(tabela.coluna(QString::fromLatin1(col.coluna))->tipo);
    }
    d.sql = QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + tabela.nome +
            QStringLiteral(" WHERE ") + tabela.nome + QStringLiteral(".Empresa = ? AND ");
    return d;
}

}  // namespace

ConsultaChequeTela::ConsultaChequeTela(const DefinicaoConsultaCheque& def, QWidget* parent)
    : TelaPesquisa(definicaoConsulta(def), parent), def_(def)
{
    MSFlexGrid1 = grade();
    MSFlexGrid1->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
}

consulta_cheque::consulta_cheque(QWidget* parent) : ConsultaChequeTela(definicaoPreDatado(), parent) {}

consulta_cheque_avista::consulta_cheque_avista(QWidget* parent) : ConsultaChequeTela(definicaoAvista(), parent) {}

QString ConsultaChequeTela::CondicaoPadrao() const { return def_.condicaoPadrao(); }

}  // namespace kvt::cheques
