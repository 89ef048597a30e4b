#pragma once
// A stand-in for the pump-automation programs of the controller brands. It plays what they do
// beside the sale screens: keeps the nozzles with their totalizers, writes each finished fuelling
// into Movimento_Abastecimento and the live state of every nozzle into SituacaoBico, takes and
// answers the requests of SolicitacaoFuncaoAutomacao, and answers the IONICS request file with
// its reply file. Tests and the demo script it: fuellings one by one, or a file of fuellings with
// their times, and the answer each command gets.
//
// The stand-in writes with its own SQL, as an outside program would, for one company.

#include "platform/currency.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace kvt::db {
class cConexao;
}

namespace kvt::devices {

struct AbastecimentoSimulado {
    int bico = 1;
    QDateTime fim;                  // end of the fuelling (the row's Data and Hora)
    kvt::Currency litros;
    kvt::Currency precoUnitario;
    int produto = 0;
    int funcionario = 0;            // the attendant
    QString tempo = QStringLiteral("00:02:30");   // "11111": any attendant may take it
    kvt::Currency desconto;
    QString combustivel;
};

// How the program answers a command.
enum class RespostaAutomacao {
    Aprova,        // takes it and approves it with the command's reply
    Recusa,        // takes it and refuses it
    SoAtende,      // takes it and never answers (the screen gives it up)
    Ignora,        // never takes it (the program is not running)
};

class AutomacaoSimulada {
public:
    AutomacaoSimulada(kvt::db::cConexao& con, int empresa);

    int empresa() const { return empresa_; }

    // The controller's nozzles, numbered 1..quantidade, each with its totalizer and the state
    // "AUTORIZADA".
    bool configuraBicos(int quantidade, kvt::Currency encerranteInicial = {});
    // The same with each nozzle's own totalizer (nozzle 1 first).
    bool configuraBicos(const std::vector<kvt::Currency>& encerrantes);
    // The same with the totalizers the company's pump movement ends at, so that the next reading
    // counts only what is sold from now on: each nozzle's last reading, the greater of the fiscal
    // and the cash set's (`semMovimento` for a nozzle without movement).
    bool configuraBicosDoMovimento(int quantidade, kvt::Currency semMovimento);
    int bicos() const { return int(encerrantes_.size()); }
    kvt::Currency encerrante(int bico) const;

    // The live state of a nozzle ("ABASTECEND" with the running amount ...).
    bool situacao(int bico, const QString& texto, kvt::Currency valor = {});

    // A fuelling ends: its row is written (unpaid), the nozzle's totalizer moves on by the litres
    // and the nozzle's state becomes "CONCLUIDA". False for an unknown nozzle or a failed write.
    bool abastece(const AbastecimentoSimulado& a);

    // A script of fuellings, one a line: "dd/MM/yyyy hh:mm:ss;bico;litros;preco;produto;funcionario"
    // with decimal points; blank lines and lines starting with '#' are skipped. False with the line
    // that failed in *erro.
    bool carregaRoteiro(const QString& arquivoLocal, QString* erro = nullptr);
    // Writes the scripted fuellings that have ended by `ate`; answers how many.
    int liberaRoteiro(const QDateTime& ate);
    int pendentesRoteiro() const { return int(roteiro_.size()); }
    // The nozzles of the scripted fuellings that end within `segundos` after `agora` are shown
    // running ("ABASTECEND" with the amount poured so far); answers how many.
    int mostraAbastecendo(const QDateTime& agora, int segundos);

    // The answer every later request of that command gets (default: Aprova).
    void responde(const QString& comando, RespostaAutomacao r, const QString& retorno = QString());
    // Takes and answers the company's requests not yet taken; answers how many it took.
    int atendeSolicitacoes();
    // Commands taken so far, in order (both channels).
    const QStringList& comandosRecebidos() const { return recebidos_; }
    // Parameters of the commands taken, in the same order.
    const QStringList& parametrosRecebidos() const { return parametros_; }

    // The totalizer reading ("AUTOMACAO LEITURA ENCERRANTE", parameter "dd/mm/yyyy|@|period|@|"):
    // the controller's totalizers stored into SituacaoBico, one entry here per reading answered.
    struct LeituraEncerrante {
        QDate data;                                // the shift the request names
        int periodo = 0;
        QDateTime momento;                         // when it was answered
        std::vector<kvt::Currency> encerrantes;    // nozzle 1 first
    };
    const std::vector<LeituraEncerrante>& leituras() const { return leituras_; }
    // As the controllers do, the stored totalizer moves only with a reading (by default every
    // state change stores it too).
    void setEncerranteSoNaLeitura(bool sim) { encerranteSoNaLeitura_ = sim; }

    // IONICS: answers a complete request file (Solicitacao.TXT) of the shared folder (a Windows
    // path ending in "\") with Resposta.TXT and removes the request. False when there was none.
    bool atendeIonics(const QString& pasta);

private:
    struct Resposta {
        RespostaAutomacao modo = RespostaAutomacao::Aprova;
        QString retorno;
    };
    Resposta respostaPara(const QString& comando) const;
    // The reply text of an approved command (also updates totalizers for the reading).
    QString executa(const QString& comando, const QString& parametro);

    kvt::db::cConexao& con_;
    int empresa_;
    std::vector<kvt::Currency> encerrantes_;
    std::vector<AbastecimentoSimulado> roteiro_;
    QHash<QString, Resposta> respostas_;
    QStringList recebidos_;
    QStringList parametros_;
    int proximaPosicao_ = 1;
    std::vector<LeituraEncerrante> leituras_;
    bool encerranteSoNaLeitura_ = false;
    bool leEncerrantes(const QString& parametro);
};

}  // namespace kvt::devices
